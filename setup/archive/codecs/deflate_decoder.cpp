/*
 * Inflates through zlib on demand: Read refills the input buffer when zlib has used it up and
 * loops until the caller's buffer is full or the final block ends. The zlib state lives across
 * calls, so output can be taken in pieces of any size.
 */
#include "setup/archive/codecs/deflate_decoder.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "setup/archive/codecs/stream_util.h"

namespace qex::archive {

struct DeflateDecoder::State {
  z_stream z{};
};

DeflateDecoder::DeflateDecoder(InStream& in)
    : in_(in), in_buffer_(kStreamBlock), state_(std::make_unique<State>()) {
  // Negative window bits tell zlib to expect no header or checksum.
  if (inflateInit2(&state_->z, -MAX_WBITS) != Z_OK) {
    throw ArchiveError(ArchiveFault::kUnsupported, "cannot start the Deflate decoder");
  }
}

DeflateDecoder::~DeflateDecoder() { inflateEnd(&state_->z); }

size_t DeflateDecoder::Read(uint8_t* buffer, size_t size) {
  z_stream& z = state_->z;
  size_t done = 0;
  while (done < size && !finished_) {
    // zlib still points into in_buffer_ while avail_in is not zero, so refilling earlier would
    // overwrite unread input.
    if (z.avail_in == 0 && !in_eof_) {
      const size_t n = in_.Read(in_buffer_.data(), in_buffer_.size());
      in_eof_ = n == 0;
      z.next_in = in_buffer_.data();
      z.avail_in = static_cast<uInt>(n);
    }
    z.next_out = buffer + done;
    // zlib counts in uInt; a larger request is served over several rounds of the loop.
    z.avail_out = static_cast<uInt>(std::min<size_t>(size - done, UINT_MAX));
    const uInt before = z.avail_out;
    const int status = inflate(&z, Z_NO_FLUSH);
    done += before - z.avail_out;
    if (status == Z_STREAM_END) {
      finished_ = true;
    } else if (status == Z_BUF_ERROR) {
      // No progress possible: input is needed but the stream has ended.
      if (in_eof_ && z.avail_in == 0) ThrowDataError("truncated Deflate data");
    } else if (status != Z_OK) {
      ThrowDataError("invalid Deflate data");
    }
  }
  return done;
}

}  // namespace qex::archive
