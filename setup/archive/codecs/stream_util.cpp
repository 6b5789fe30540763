#include "setup/archive/codecs/stream_util.h"

#include <algorithm>
#include <cstring>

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

size_t BlockDecoder::Read(uint8_t* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    if (ready_pos_ < ready_end_) {
      const size_t n = std::min(ready_end_ - ready_pos_, size - done);
      std::memcpy(buffer + done, buffer_.data() + ready_pos_, n);
      ready_pos_ += n;
      done += n;
    } else if (!Produce()) {
      break;
    }
  }
  return done;
}

}  // namespace qex::archive
