#pragma once

#include <memory>
#include <string>
#include <vector>

#include "setup/archive/archive_database.h"
#include "setup/archive/archive_source.h"
#include "setup/archive/byte_stream.h"
#include "setup/archive/decoder_factory.h"

namespace qex::archive {

// An open 7z archive: its entries and access to each folder's decoded data.
class SevenZipArchive {
 public:
  // Reads the signature header and the header (decoding and decrypting an encoded header).
  // `password` is asked at most once, when something encrypted is met. Raises ArchiveError.
  SevenZipArchive(std::unique_ptr<ArchiveSource> source, PasswordSource password);

  const std::vector<FileEntry>& files() const { return database_.files; }
  const StreamsInfo& streams() const { return database_.streams; }
  // Packed bytes of a folder, over all its packed streams.
  uint64_t FolderPackedSize(size_t folder) const;
  // The folder's decoded bytes, in order. Errors while reading an encrypted folder's data are
  // reported as kWrongPassword by the extraction, which knows which folder it reads.
  std::unique_ptr<InStream> OpenFolder(size_t folder);

 private:
  std::vector<uint8_t> ReadHeader();
  std::vector<uint8_t> DecodeHeader(const StreamsInfo& streams);

  std::unique_ptr<ArchiveSource> source_;
  KeyRing keys_;
  ArchiveDatabase database_;
  std::vector<uint64_t> folder_pack_offsets_;
};

}  // namespace qex::archive
