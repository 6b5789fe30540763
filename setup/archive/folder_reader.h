#pragma once

#include <memory>

#include "setup/archive/archive_database.h"
#include "setup/archive/archive_source.h"
#include "setup/archive/byte_stream.h"
#include "setup/archive/decoder_factory.h"

namespace qex::archive {

// The decoded output of one folder: its coders connected as the bind pairs say, the remaining
// inputs fed from the folder's packed streams in the archive. The stream ends after exactly the
// folder's unpack size; a decoder that stops short raises ArchiveError(kDataError).
// `pack_offset` is the archive offset of the folder's first packed stream; the caller has checked
// that the folder's packed streams lie inside the archive.
std::unique_ptr<InStream> OpenFolder(ArchiveSource& source, uint64_t pack_offset,
                                     const StreamsInfo& streams, size_t folder_index,
                                     KeyRing& keys);

// True when the folder decrypts: its damage then most likely comes from a wrong password.
bool IsEncrypted(const Folder& folder);

}  // namespace qex::archive
