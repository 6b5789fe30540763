#include "setup/archive/codecs/stream_util.h"

namespace qex::archive {

void ThrowDataError(const char* what) { throw ArchiveError(ArchiveFault::kDataError, what); }

size_t ReadFull(InStream& in, uint8_t* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    const size_t n = in.Read(buffer + done, size - done);
    if (n == 0) break;
    done += n;
  }
  return done;
}

void ReadExact(InStream& in, uint8_t* buffer, size_t size) {
  if (ReadFull(in, buffer, size) != size) ThrowDataError("unexpected end of packed data");
}

}  // namespace qex::archive
