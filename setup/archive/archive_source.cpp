/*
 * Serves reads from the in-memory copy, refusing a range that does not fit whole.
 */
#include "setup/archive/archive_source.h"

#include <cstring>

#include "setup/archive/byte_stream.h"

namespace qex::archive {

void MemorySource::ReadAt(uint64_t offset, uint8_t* buffer, size_t size) {
  // Subtracting avoids the wraparound that offset + size could have.
  if (offset > bytes_.size() || size > bytes_.size() - offset) {
    throw ArchiveError(ArchiveFault::kReadError, "read past the end of the archive");
  }
  if (size != 0) std::memcpy(buffer, bytes_.data() + offset, size);
}

}  // namespace qex::archive
