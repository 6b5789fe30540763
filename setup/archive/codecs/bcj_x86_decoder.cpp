#include "setup/archive/codecs/bcj_x86_decoder.h"

#include <algorithm>
#include <cstring>

#include "setup/archive/codecs/stream_util.h"

namespace qex::archive {
namespace {

// The most significant byte of a plausible near branch target: 0x00 or 0xFF.
bool IsNearByte(uint8_t b) { return b == 0x00 || b == 0xFF; }

}  // namespace

BcjX86Decoder::BcjX86Decoder(InStream& in) : BlockDecoder(kStreamBlock), in_(in) {}

size_t BcjX86Decoder::Convert() {
  // Which masks of earlier E8/E9 bytes still allow a conversion, and which operand byte to
  // check when the converted value is fed back.
  static constexpr bool kMaskAllowed[8] = {true, true, true, false, true, false, false, false};
  static constexpr unsigned kMaskByte[8] = {0, 1, 2, 2, 3, 3, 3, 3};

  uint8_t* const data = buffer_.data();
  if (end_ < 5) return 0;
  if (stream_pos_ - prev_pos_ > 5) prev_pos_ = stream_pos_ - 5;
  const size_t last = end_ - 5;
  size_t i = 0;
  while (i <= last) {
    if ((data[i] & 0xFE) != 0xE8) {
      ++i;
      continue;
    }
    const uint32_t here = stream_pos_ + static_cast<uint32_t>(i);
    const uint32_t gap = here - prev_pos_;
    prev_pos_ = here;
    if (gap > 5) {
      prev_mask_ = 0;
    } else {
      for (uint32_t k = 0; k < gap; ++k) prev_mask_ = (prev_mask_ & 0x77) << 1;
    }
    uint8_t top = data[i + 4];
    if (IsNearByte(top) && kMaskAllowed[(prev_mask_ >> 1) & 7] && (prev_mask_ >> 1) < 0x10) {
      uint32_t value = (uint32_t{top} << 24) | (uint32_t{data[i + 3]} << 16) |
                       (uint32_t{data[i + 2]} << 8) | data[i + 1];
      uint32_t target;
      for (;;) {
        target = value - (here + 5);
        if (prev_mask_ == 0) break;
        const unsigned index = kMaskByte[prev_mask_ >> 1];
        top = static_cast<uint8_t>(target >> (24 - index * 8));
        if (!IsNearByte(top)) break;
        value = target ^ ((1u << (32 - index * 8)) - 1);
      }
      data[i + 4] = static_cast<uint8_t>(~(((target >> 24) & 1) - 1));
      data[i + 3] = static_cast<uint8_t>(target >> 16);
      data[i + 2] = static_cast<uint8_t>(target >> 8);
      data[i + 1] = static_cast<uint8_t>(target);
      i += 5;
      prev_mask_ = 0;
    } else {
      ++i;
      prev_mask_ |= 1;
      if (IsNearByte(top)) prev_mask_ |= 0x10;
    }
  }
  return i;
}

bool BcjX86Decoder::Produce() {
  if (in_eof_ && ready_end_ == end_) return false;
  // Keep the unconverted tail, append new input, convert what is complete.
  const size_t tail = end_ - ready_end_;
  std::memmove(buffer_.data(), buffer_.data() + ready_end_, tail);
  stream_pos_ += static_cast<uint32_t>(ready_end_);
  end_ = tail;
  ready_pos_ = 0;
  ready_end_ = 0;
  if (!in_eof_) {
    const size_t n = ReadFull(in_, buffer_.data() + end_, kStreamBlock - end_);
    end_ += n;
    in_eof_ = end_ < kStreamBlock;
  }
  // At the end the last few bytes cannot hold an instruction and pass unchanged.
  ready_end_ = in_eof_ ? std::max(Convert(), end_) : Convert();
  return true;
}

}  // namespace qex::archive
