/*
 * Feeds an LZMA stream from an InStream to the shared core in blocks. DecodeMore tops up the input
 * buffer when it runs low, starts the range coder on the first call, decodes up to the window's
 * limit and stores the new input position. The constructor sizes the window first, and the length
 * check in that step also covers the later read of props[0].
 */
#include "setup/archive/codecs/lzma_decoder.h"

#include <cstring>

#include "setup/archive/codecs/stream_util.h"

namespace qex::archive {
namespace {

uint32_t LzmaDictionarySize(const std::vector<uint8_t>& props) {
  if (props.size() != 5) ThrowDataError("invalid LZMA properties");
  return uint32_t{props[1]} | (uint32_t{props[2]} << 8) | (uint32_t{props[3]} << 16) |
         (uint32_t{props[4]} << 24);
}

}  // namespace

LzmaDecoder::LzmaDecoder(InStream& in, const std::vector<uint8_t>& props, uint64_t unpack_size)
    : LzmaWindowStream(LzmaDictionarySize(props), unpack_size),
      in_(in),
      in_buffer_(kStreamBlock + kLzmaMaxSymbolInput) {
  core_.SetProperties(ParseLzmaPropertiesByte(props[0]));
  core_.ResetState();
}

void LzmaDecoder::FillInput() {
  const size_t rest = in_end_ - in_pos_;
  std::memmove(in_buffer_.data(), in_buffer_.data() + in_pos_, rest);
  in_pos_ = 0;
  in_end_ = rest;
  const size_t n = ReadFull(in_, in_buffer_.data() + in_end_, kStreamBlock - in_end_);
  in_end_ += n;
  if (in_end_ < kStreamBlock) {
    // The stream has ended: zeros after it let the decoder read past the end safely; having
    // done so shows the data was truncated.
    in_eof_ = true;
    std::memset(in_buffer_.data() + in_end_, 0, kLzmaMaxSymbolInput);
  }
}

void LzmaDecoder::DecodeMore() {
  // With so few bytes left, the limit below would lie at or before in_pos_, and decoding could
  // stall.
  if (!in_eof_ && in_end_ - in_pos_ <= kLzmaMaxSymbolInput) FillInput();
  const uint8_t* const begin = in_buffer_.data();
  const uint8_t* in = begin + in_pos_;
  if (!started_) {
    if (in_end_ - in_pos_ < 5) ThrowDataError("truncated LZMA data");
    core_.StartRangeCoder(in);
    started_ = true;
  }
  const uint8_t* const limit = begin + (in_eof_ ? in_end_ : in_end_ - kLzmaMaxSymbolInput);
  const LzmaCore::Result result = core_.Decode(in, limit, OutLimit());
  in_pos_ = static_cast<size_t>(in - begin);
  // Using up the last real byte is allowed, since the range coder may still hold symbols; going
  // past it means padding was consumed.
  if (in_pos_ > in_end_) ThrowDataError("truncated LZMA data");
  if (result == LzmaCore::Result::kEndMarker) finished_ = true;
}

}  // namespace qex::archive
