/*
 * Decodes range-coded LZMA symbols into a circular window and hands the window's bytes to a
 * reader. LzmaWindowStream::Read copies out what is ready, wraps the window once it is full and
 * taken, then calls the subclass's DecodeMore, which is expected to decode up to OutLimit().
 * LzmaCore::Decode keeps its progress in members, so it can stop at an input or output limit and
 * resume later, even in the middle of a match. SetProperties must size the models before
 * ResetState fills them, and StartRangeCoder must come before the first Decode.
 */
#include "setup/archive/codecs/lzma_core.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "setup/archive/codecs/stream_util.h"

namespace qex::archive {
namespace {

constexpr unsigned kNumStates = 12;
constexpr unsigned kNumPosStatesMax = 16;
constexpr unsigned kNumLenToPosStates = 4;
constexpr unsigned kEndPosModelIndex = 14;
constexpr unsigned kNumFullDistances = 128;
constexpr unsigned kNumAlignBits = 4;
constexpr unsigned kMatchMinLen = 2;
constexpr unsigned kLiteralCoderSize = 0x300;

// Length coder: choice, choice2, low and mid trees per position state, one high tree.
constexpr unsigned kLenChoice = 0;
constexpr unsigned kLenChoice2 = 1;
constexpr unsigned kLenLow = 2;
constexpr unsigned kLenMid = kLenLow + kNumPosStatesMax * 8;
constexpr unsigned kLenHigh = kLenMid + kNumPosStatesMax * 8;
constexpr unsigned kLenCoderSize = kLenHigh + 256;

// Offsets of the models in the probability array.
constexpr unsigned kIsMatch = 0;
constexpr unsigned kIsRep = kIsMatch + kNumStates * kNumPosStatesMax;
constexpr unsigned kIsRepG0 = kIsRep + kNumStates;
constexpr unsigned kIsRepG1 = kIsRepG0 + kNumStates;
constexpr unsigned kIsRepG2 = kIsRepG1 + kNumStates;
constexpr unsigned kIsRep0Long = kIsRepG2 + kNumStates;
constexpr unsigned kPosSlot = kIsRep0Long + kNumStates * kNumPosStatesMax;
constexpr unsigned kSpecPos = kPosSlot + kNumLenToPosStates * 64;
// The highest model reached from kSpecPos is 114: slot 13 has base distance 96, so its tree starts
// at 96 - 13 = 83, and its five bits reach node 31. The 115 models reserved here just cover that.
constexpr unsigned kAlign = kSpecPos + 1 + kNumFullDistances - kEndPosModelIndex;
constexpr unsigned kLenCoder = kAlign + (1 << kNumAlignBits);
constexpr unsigned kRepLenCoder = kLenCoder + kLenCoderSize;
constexpr unsigned kLiteral = kRepLenCoder + kLenCoderSize;

// Largest history accepted: what the format's largest regular dictionary needs.
constexpr uint64_t kMaxHistory = uint64_t{1536} << 20;
constexpr size_t kMinWindow = 4096;

// The range decoder as local variables of the decode loop.
struct RangeDecoder {
  uint32_t range;
  uint32_t code;
  const uint8_t* in;

  [[gnu::always_inline]] void Normalize() {
    if (range < kTopValue) {
      range <<= 8;
      code = (code << 8) | *in++;
    }
  }

  // Splits range at bound in proportion to prob: a code below bound is a 0, otherwise a 1. Both
  // branches keep code below range, and prob moves a fraction of the way towards the bit just
  // seen.
  [[gnu::always_inline]] unsigned Bit(uint16_t& prob) {
    Normalize();
    const uint32_t bound = (range >> kNumBitModelTotalBits) * prob;
    if (code < bound) {
      range = bound;
      prob = static_cast<uint16_t>(prob + ((kBitModelTotal - prob) >> kNumMoveBits));
      return 0;
    }
    range -= bound;
    code -= bound;
    prob = static_cast<uint16_t>(prob - (prob >> kNumMoveBits));
    return 1;
  }

  // The leading 1 in m makes it a node index and is taken off at the end: bits 1, 0, 1 walk m
  // through 3, 6 and 13, and 13 - 8 gives 5.
  [[gnu::always_inline]] unsigned Tree(uint16_t* probs, unsigned num_bits) {
    unsigned m = 1;
    for (unsigned i = 0; i < num_bits; ++i) m = (m << 1) + Bit(probs[m]);
    return m - (1u << num_bits);
  }

  [[gnu::always_inline]] unsigned ReverseTree(uint16_t* probs, unsigned num_bits) {
    unsigned m = 1;
    unsigned symbol = 0;
    for (unsigned i = 0; i < num_bits; ++i) {
      const unsigned bit = Bit(probs[m]);
      m = (m << 1) + bit;
      symbol |= bit << i;
    }
    return symbol;
  }

  [[gnu::always_inline]] uint32_t Direct(unsigned num_bits) {
    uint32_t result = 0;
    for (unsigned i = 0; i < num_bits; ++i) {
      Normalize();
      range >>= 1;
      const uint32_t bit = code >= range ? 1 : 0;
      code -= range & (0u - bit);
      result = (result << 1) | bit;
    }
    return result;
  }

  // Yields 0 to 271 in three bands: 0-7, 8-15 and 16-271. Decode adds kMatchMinLen, so match
  // lengths run from 2 to 273.
  [[gnu::always_inline]] unsigned Length(uint16_t* probs, unsigned pos_state) {
    if (Bit(probs[kLenChoice]) == 0) return Tree(probs + kLenLow + pos_state * 8, 3);
    if (Bit(probs[kLenChoice2]) == 0) return 8 + Tree(probs + kLenMid + pos_state * 8, 3);
    return 16 + Tree(probs + kLenHigh, 8);
  }
};

// Copies `len` bytes from `distance` back, wrapping around the window; returns the new position.
[[gnu::always_inline]] inline size_t CopyMatch(uint8_t* window, size_t window_size, size_t pos,
                                               size_t distance, size_t len) {
  // Needs distance in 1..window_size and pos + len within the window, since just the source wraps.
  // With a window of 4096, pos 10 and distance 30 read from 4076.
  size_t src = pos >= distance ? pos - distance : pos + window_size - distance;
  uint8_t* out = window + pos;
  if (src + len <= window_size) {
    const uint8_t* from = window + src;
    // src < pos rules out a source that lies after the output, where the gap can be under 8 bytes
    // even though distance is large.
    if (distance >= 8 && len > 8 && src < pos) {
      // Far enough apart for word copies that never read bytes this copy writes.
      size_t i = 0;
      for (; i + 8 <= len; i += 8) std::memcpy(out + i, from + i, 8);
      for (; i < len; ++i) out[i] = from[i];
    } else {
      for (size_t i = 0; i < len; ++i) out[i] = from[i];
    }
  } else {
    for (size_t i = 0; i < len; ++i) {
      out[i] = window[src];
      if (++src == window_size) src = 0;
    }
  }
  return pos + len;
}

}  // namespace

// The byte is (pb * 5 + lp) * 9 + lc: 0x5D is 93, which gives lc 3, lp 0 and pb 2. The limit of
// 225 keeps lc at most 8 and lp and pb at most 4.
LzmaLiteralProperties ParseLzmaPropertiesByte(uint8_t byte) {
  if (byte >= 9 * 5 * 5) ThrowDataError("invalid LZMA properties");
  LzmaLiteralProperties props;
  props.lc = byte % 9;
  byte /= 9;
  props.lp = byte % 5;
  props.pb = byte / 5;
  return props;
}

LzmaCore::LzmaCore(uint64_t history) {
  if (history > kMaxHistory) {
    throw ArchiveError(ArchiveFault::kUnsupported, "LZMA dictionary too large");
  }
  // A multiple of 16 keeps window positions and stream positions alike in their low bits,
  // which select the position states.
  const uint64_t size = (std::max<uint64_t>(history, kMinWindow) + 15) & ~uint64_t{15};
  window_size_ = static_cast<size_t>(size);
  try {
    window_ = std::make_unique_for_overwrite<uint8_t[]>(window_size_);
  } catch (const std::bad_alloc&) {
    throw ArchiveError(ArchiveFault::kUnsupported, "not enough memory for the LZMA dictionary");
  }
}

void LzmaCore::SetProperties(const LzmaLiteralProperties& props) {
  props_ = props;
  // resize keeps the old models' values and sets new ones to zero, so ResetState has to follow
  // before decoding. An lc + lp of 3 gives 0x300 << 3 = 6144 literal models.
  probs_.resize(kLiteral + (kLiteralCoderSize << (props.lc + props.lp)));
}

void LzmaCore::ResetState() {
  std::fill(probs_.begin(), probs_.end(), static_cast<uint16_t>(kBitModelTotal >> 1));
  state_ = 0;
  std::fill(std::begin(reps_), std::end(reps_), 0u);
  pending_len_ = 0;
}

// The old bytes stay in the window, but with pos_ at 0 and full_ false the distance checks in
// Decode reject matches that reach them.
void LzmaCore::ResetDictionary() {
  pos_ = 0;
  full_ = false;
  pending_len_ = 0;
}

// Needs five readable bytes at in. A code_ equal to range_ would break the rule that code stays
// below range, on which Bit and Direct depend.
void LzmaCore::StartRangeCoder(const uint8_t*& in) {
  if (in[0] != 0) ThrowDataError("invalid LZMA range coder start");
  code_ = (uint32_t{in[1]} << 24) | (uint32_t{in[2]} << 16) | (uint32_t{in[3]} << 8) | in[4];
  range_ = 0xFFFFFFFF;
  in += 5;
  if (code_ == range_) ThrowDataError("invalid LZMA range coder start");
}

LzmaCore::Result LzmaCore::Decode(const uint8_t*& in, const uint8_t* in_limit, size_t out_limit) {
  uint8_t* const window = window_.get();
  const size_t window_size = window_size_;
  size_t pos = pos_;

  // The rest of a match cut off by the last limit comes before any new symbol: with 6 bytes of
  // room, a length of 10 leaves 4 for here. reps_[0] still holds its distance.
  if (pending_len_ > 0) {
    const size_t n = std::min<size_t>(pending_len_, out_limit - pos);
    pos = CopyMatch(window, window_size, pos, size_t{reps_[0]} + 1, n);
    pending_len_ -= static_cast<uint32_t>(n);
    pos_ = pos;
    if (pending_len_ > 0) return Result::kContinue;
  }

  RangeDecoder rc{range_, code_, in};
  uint16_t* const probs = probs_.data();
  uint16_t* const literal_probs = probs + kLiteral;
  const unsigned lc = props_.lc;
  const size_t lp_mask = (size_t{1} << props_.lp) - 1;
  const size_t pb_mask = (size_t{1} << props_.pb) - 1;
  const bool full = full_;
  uint32_t state = state_;
  uint32_t rep0 = reps_[0];
  uint32_t rep1 = reps_[1];
  uint32_t rep2 = reps_[2];
  uint32_t rep3 = reps_[3];
  Result result = Result::kContinue;

  while (pos < out_limit && rc.in <= in_limit) {
    const unsigned pos_state = static_cast<unsigned>(pos & pb_mask);
    if (rc.Bit(probs[kIsMatch + state * kNumPosStatesMax + pos_state]) == 0) {
      // Just after a wrap the previous byte is the window's last one; before any output it counts
      // as 0.
      const unsigned prev = pos > 0 ? window[pos - 1] : (full ? window[window_size - 1] : 0);
      uint16_t* lit =
          literal_probs + kLiteralCoderSize * (((pos & lp_mask) << lc) + (prev >> (8 - lc)));
      unsigned symbol = 1;
      if (state < 7) {
        // The common case, unrolled: eight bits through the literal tree.
        symbol = (symbol << 1) | rc.Bit(lit[symbol]);
        symbol = (symbol << 1) | rc.Bit(lit[symbol]);
        symbol = (symbol << 1) | rc.Bit(lit[symbol]);
        symbol = (symbol << 1) | rc.Bit(lit[symbol]);
        symbol = (symbol << 1) | rc.Bit(lit[symbol]);
        symbol = (symbol << 1) | rc.Bit(lit[symbol]);
        symbol = (symbol << 1) | rc.Bit(lit[symbol]);
        symbol = (symbol << 1) | rc.Bit(lit[symbol]);
      } else {
        // From state 7 up the last symbol was a match, so the byte at rep0 serves as a prediction.
        // Its bits pick models at 0x100 or 0x200 until one differs from the decoded bit; the
        // remaining bits use the plain tree.
        const size_t distance = size_t{rep0} + 1;
        unsigned match_byte =
            window[pos >= distance ? pos - distance : pos + window_size - distance];
        do {
          const unsigned match_bit = (match_byte >> 7) & 1;
          match_byte <<= 1;
          const unsigned bit = rc.Bit(lit[((1 + match_bit) << 8) + symbol]);
          symbol = (symbol << 1) | bit;
          if (match_bit != bit) break;
        } while (symbol < 0x100);
        while (symbol < 0x100) symbol = (symbol << 1) | rc.Bit(lit[symbol]);
      }
      window[pos++] = static_cast<uint8_t>(symbol);
      state = state < 4 ? 0 : (state < 10 ? state - 3 : state - 6);
      continue;
    }

    unsigned len;
    if (rc.Bit(probs[kIsRep + state]) != 0) {
      if (rc.Bit(probs[kIsRepG0 + state]) == 0) {
        if (rc.Bit(probs[kIsRep0Long + state * kNumPosStatesMax + pos_state]) == 0) {
          // Short rep: one byte from the last distance.
          const size_t distance = size_t{rep0} + 1;
          if (distance > (full ? window_size : pos)) ThrowDataError("LZMA distance out of range");
          window[pos] = window[pos >= distance ? pos - distance : pos + window_size - distance];
          ++pos;
          state = state < 7 ? 9 : 11;
          continue;
        }
      } else {
        // The chosen distance moves to the front: taking rep2 from a, b, c, d leaves c, a, b, d.
        uint32_t distance;
        if (rc.Bit(probs[kIsRepG1 + state]) == 0) {
          distance = rep1;
        } else {
          if (rc.Bit(probs[kIsRepG2 + state]) == 0) {
            distance = rep2;
          } else {
            distance = rep3;
            rep3 = rep2;
          }
          rep2 = rep1;
        }
        rep1 = rep0;
        rep0 = distance;
      }
      len = rc.Length(probs + kRepLenCoder, pos_state);
      state = state < 7 ? 8 : 11;
      if (size_t{rep0} + 1 > (full ? window_size : pos)) {
        ThrowDataError("LZMA distance out of range");
      }
    } else {
      rep3 = rep2;
      rep2 = rep1;
      rep1 = rep0;
      len = rc.Length(probs + kLenCoder, pos_state);
      state = state < 7 ? 7 : 10;
      // len does not include kMatchMinLen yet, so match lengths 2, 3 and 4 have a slot tree each
      // and longer ones share the fourth.
      const unsigned len_state = len < kNumLenToPosStates ? len : kNumLenToPosStates - 1;
      const unsigned slot = rc.Tree(probs + kPosSlot + len_state * 64, 6);
      uint32_t distance;
      if (slot < 4) {
        distance = slot;
      } else {
        // The slot holds the top two bits and the count of the rest: slot 10 has 4 more bits and
        // base 2 << 4 = 32, so it covers 32 to 47.
        const unsigned direct_bits = (slot >> 1) - 1;
        distance = (2 | (slot & 1)) << direct_bits;
        if (slot < kEndPosModelIndex) {
          distance += rc.ReverseTree(probs + kSpecPos + distance - slot, direct_bits);
        } else {
          // From slot 14 on, just the low four bits are modelled; slot 14 has base 128, two direct
          // bits and four align bits.
          distance += rc.Direct(direct_bits - kNumAlignBits) << kNumAlignBits;
          distance += rc.ReverseTree(probs + kAlign, kNumAlignBits);
        }
      }
      // Tested before the range check because adding 1 to this value would wrap to 0 in a 32-bit
      // size_t.
      if (distance == 0xFFFFFFFF) {
        result = Result::kEndMarker;
        break;
      }
      if (size_t{distance} + 1 > (full ? window_size : pos)) {
        ThrowDataError("LZMA distance out of range");
      }
      rep0 = distance;
    }

    len += kMatchMinLen;
    const size_t n = std::min<size_t>(len, out_limit - pos);
    pos = CopyMatch(window, window_size, pos, size_t{rep0} + 1, n);
    // Non-zero just when the output limit was reached, so the loop ends before another symbol can
    // overwrite it.
    pending_len_ = static_cast<uint32_t>(len - n);
  }

  in = rc.in;
  // The loop's state reaches the members here, so a data error thrown inside the loop leaves pos_
  // without the bytes it decoded, and they are not handed out.
  range_ = rc.range;
  code_ = rc.code;
  pos_ = pos;
  state_ = state;
  reps_[0] = rep0;
  reps_[1] = rep1;
  reps_[2] = rep2;
  reps_[3] = rep3;
  if (result == Result::kEndMarker) {
    rc.Normalize();
    if (rc.code != 0) ThrowDataError("LZMA end marker with damaged data");
    in = rc.in;
  }
  return result;
}

// kUnknownSize is the largest uint64_t, so min then picks history. An output of 1000 bytes gets
// the 4096-byte minimum window.
LzmaWindowStream::LzmaWindowStream(uint64_t history, uint64_t unpack_size)
    : core_(std::min(history, unpack_size)), remaining_(unpack_size) {}

size_t LzmaWindowStream::OutLimit() const {
  const size_t room = core_.window_size() - core_.pos();
  return core_.pos() + static_cast<size_t>(std::min<uint64_t>(room, remaining_));
}

// read_pos_ has to go to 0 together with the core's position, or the subtraction in Read would
// underflow. Bytes not yet taken are lost, so a DecodeMore must call this before it adds output.
void LzmaWindowStream::ResetDictionary() {
  core_.ResetDictionary();
  read_pos_ = 0;
}

size_t LzmaWindowStream::Read(uint8_t* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    const size_t available = core_.pos() - read_pos_;
    if (available > 0) {
      const size_t n = std::min(available, size - done);
      std::memcpy(buffer + done, core_.window() + read_pos_, n);
      read_pos_ += n;
      done += n;
      continue;
    }
    if (finished_) break;
    if (remaining_ == 0) {
      finished_ = true;
      break;
    }
    // Without the wrap OutLimit() would leave no room and the loop could not advance.
    if (core_.pos() == core_.window_size()) {
      core_.WrapWindow();
      read_pos_ = 0;
    }
    DecodeMore();
    if (remaining_ != kUnknownSize) {
      // read_pos_ equalled pos() before the call, so the difference is what the call produced.
      remaining_ -= core_.pos() - read_pos_;
      if (finished_ && remaining_ != 0) ThrowDataError("packed data ends before its unpacked size");
    }
  }
  return done;
}

}  // namespace qex::archive
