/*
 * Rebuilds x86 code by alternating two steps in Read: copying main bytes up to and including a
 * branch opcode, then decoding one adaptive bit that says whether its operand was converted. A
 * converted operand is restored into operand_ and handed out before more main bytes are copied, so
 * a Read may stop anywhere, even inside it. out_pos_ already counts those parked bytes, and serves
 * both as the base for turning targets relative and as the check against the unpacked size.
 */
#include "setup/archive/codecs/bcj2_decoder.h"

#include <algorithm>

#include "setup/archive/codecs/stream_util.h"

namespace qex::archive {
namespace {

// A byte that, after `prev`, starts a branch whose operand may have been converted.
bool IsBranch(uint8_t prev, uint8_t b) {
  // The first mask matches E8 and E9, the second the two-byte conditional jumps 0F 80 to 0F 8F.
  return (b & 0xFE) == 0xE8 || (prev == 0x0F && (b & 0xF0) == 0x80);
}

}  // namespace

Bcj2Decoder::Input::Input(InStream& in) : in_(in), buffer_(kStreamBlock) {}

bool Bcj2Decoder::Input::Fill() {
  const size_t n = in_.Read(buffer_.data(), buffer_.size());
  pos = buffer_.data();
  end = pos + n;
  return n > 0;
}

uint8_t Bcj2Decoder::Input::NextByte() {
  if (pos == end && !Fill()) ThrowDataError("truncated BCJ2 data");
  return *pos++;
}

Bcj2Decoder::Bcj2Decoder(InStream& main, InStream& call, InStream& jump, InStream& range_coded,
                         uint64_t unpack_size)
    : main_(main), call_(call), jump_(jump), range_coded_(range_coded), unpack_size_(unpack_size) {
  std::fill(std::begin(probs_), std::end(probs_), static_cast<uint16_t>(kBitModelTotal >> 1));
}

unsigned Bcj2Decoder::DecodeBit(uint16_t& prob) {
  // Refilling before a bit rather than after it means that the last flag does not ask for a byte
  // beyond it.
  if (range_ < kTopValue) {
    range_ <<= 8;
    code_ = (code_ << 8) | range_coded_.NextByte();
  }
  const uint32_t bound = (range_ >> kNumBitModelTotalBits) * prob;
  if (code_ < bound) {
    range_ = bound;
    prob = static_cast<uint16_t>(prob + ((kBitModelTotal - prob) >> kNumMoveBits));
    return 0;
  }
  range_ -= bound;
  code_ -= bound;
  prob = static_cast<uint16_t>(prob - (prob >> kNumMoveBits));
  return 1;
}

size_t Bcj2Decoder::Read(uint8_t* buffer, size_t size) {
  if (!started_) {
    // code_ is 32 bits wide, so the first of the five bytes is shifted out again and the last four
    // remain.
    for (int i = 0; i < 5; ++i) code_ = (code_ << 8) | range_coded_.NextByte();
    range_ = 0xFFFFFFFF;
    started_ = true;
  }
  // Parked operand bytes are in out_pos_ but not yet delivered, so they are added back: at
  // out_pos_ 10 of 10 with two bytes parked, two may still be read.
  size = static_cast<size_t>(
      std::min<uint64_t>(size, unpack_size_ - out_pos_ + (operand_end_ - operand_pos_)));
  size_t done = 0;
  while (done < size) {
    if (operand_pos_ < operand_end_) {
      const size_t n = std::min<size_t>(operand_end_ - operand_pos_, size - done);
      std::copy_n(operand_ + operand_pos_, n, buffer + done);
      operand_pos_ += static_cast<unsigned>(n);
      done += n;
      continue;
    }
    if (main_.pos == main_.end && !main_.Fill()) ThrowDataError("truncated BCJ2 main stream");

    // Copy plain bytes up to and including the next branch opcode.
    const uint8_t* p = main_.pos;
    const uint8_t* const stop = p + std::min<size_t>(main_.end - p, size - done);
    uint8_t* out = buffer + done;
    uint8_t prev = prev_;
    uint8_t before = 0;
    bool branch = false;
    while (p < stop) {
      const uint8_t b = *p++;
      *out++ = b;
      if (IsBranch(prev, b)) {
        before = prev;
        prev = b;
        branch = true;
        break;
      }
      prev = b;
    }
    const size_t copied = static_cast<size_t>(p - main_.pos);
    main_.pos = p;
    done += copied;
    out_pos_ += copied;
    prev_ = prev;
    // An opcode that ends the output has no flag.
    if (!branch || out_pos_ == unpack_size_) continue;

    const uint8_t opcode = prev;
    uint16_t& prob = opcode == 0xE8 ? probs_[before] : probs_[opcode == 0xE9 ? 256 : 257];
    if (DecodeBit(prob) == 0) continue;
    Input& source = opcode == 0xE8 ? call_ : jump_;
    uint32_t target = 0;
    for (int i = 0; i < 4; ++i) target = (target << 8) | source.NextByte();
    // out_pos_ is just past the opcode, so adding 4 gives the next instruction. For E8 at offset
    // 0, a stored target of 5 becomes 5 - (1 + 4) = 0.
    const uint32_t relative = target - static_cast<uint32_t>(out_pos_ + 4);
    for (int i = 0; i < 4; ++i) operand_[i] = static_cast<uint8_t>(relative >> (8 * i));
    // The operand's last byte precedes the next main byte, so it must take part in the next
    // IsBranch test and choice of probability.
    prev_ = operand_[3];
    // The output may end inside the operand.
    operand_pos_ = 0;
    operand_end_ = static_cast<unsigned>(std::min<uint64_t>(4, unpack_size_ - out_pos_));
    out_pos_ += operand_end_;
  }
  return done;
}

}  // namespace qex::archive
