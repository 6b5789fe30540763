#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "setup/archive/byte_stream.h"

namespace qex::archive {

// Unpacked size for streams that end with an end marker instead.
inline constexpr uint64_t kUnknownSize = UINT64_MAX;

// Most input bytes one LZMA symbol can take: at most one per decoded bit. Callers of
// LzmaCore::Decode keep this many readable bytes after the input limit.
inline constexpr size_t kLzmaMaxSymbolInput = 64;

struct LzmaLiteralProperties {
  unsigned lc = 0;  // literal context bits
  unsigned lp = 0;  // literal position bits
  unsigned pb = 0;  // position bits
};

// Splits the lc/lp/pb byte of the LZMA properties; values out of range are a data error.
LzmaLiteralProperties ParseLzmaPropertiesByte(uint8_t byte);

// The LZMA decoding machine shared by the LZMA and LZMA2 decoders: range decoder, models and a
// circular history window that the output is decoded into. Owners copy the output out of the
// window and wrap it when it is full.
class LzmaCore {
 public:
  // `history` is the dictionary size the stream may refer back to (a smaller window is enough
  // when the whole output is smaller).
  explicit LzmaCore(uint64_t history);

  void SetProperties(const LzmaLiteralProperties& props);
  void ResetState();
  // Forgets the history; the owner has taken all output first.
  void ResetDictionary();
  // Reads the five bytes that start a range-coded block.
  void StartRangeCoder(const uint8_t*& in);

  enum class Result { kContinue, kEndMarker };
  // Decodes symbols while the output position is below `out_limit` (at most window_size()) and
  // the input position is at most `in_limit`. At least kLzmaMaxSymbolInput bytes must be
  // readable after `in_limit`.
  Result Decode(const uint8_t*& in, const uint8_t* in_limit, size_t out_limit);

  // Stored bytes (LZMA2) go straight into the window: written at write_area(), then committed.
  uint8_t* write_area() { return window_.get() + pos_; }
  void CommitUncompressed(size_t size) { pos_ += size; }

  const uint8_t* window() const { return window_.get(); }
  size_t window_size() const { return window_size_; }
  size_t pos() const { return pos_; }
  // Starts writing at the window's beginning again once all output has been taken.
  void WrapWindow() {
    pos_ = 0;
    full_ = true;
  }
  // Bytes of a match that did not fit below the last output limit.
  uint32_t pending_match() const { return pending_len_; }

 private:
  std::unique_ptr<uint8_t[]> window_;
  size_t window_size_ = 0;
  size_t pos_ = 0;
  bool full_ = false;  // the window has wrapped: all of it is history

  LzmaLiteralProperties props_;
  std::vector<uint16_t> probs_;
  uint32_t range_ = 0;
  uint32_t code_ = 0;
  uint32_t state_ = 0;
  uint32_t reps_[4] = {0, 0, 0, 0};
  uint32_t pending_len_ = 0;
};

// The part of the LZMA and LZMA2 decoders that hands the window's contents to the reader.
class LzmaWindowStream : public InStream {
 public:
  size_t Read(uint8_t* buffer, size_t size) final;

 protected:
  LzmaWindowStream(uint64_t history, uint64_t unpack_size);
  // Decodes more output into the window, at most up to OutLimit(); sets finished_ at the end of
  // the stream. Called only when all earlier output has been taken.
  virtual void DecodeMore() = 0;
  size_t OutLimit() const;
  // Forgets the history (LZMA2 dictionary reset).
  void ResetDictionary();
  uint64_t remaining() const { return remaining_; }

  LzmaCore core_;
  bool finished_ = false;

 private:
  size_t read_pos_ = 0;
  uint64_t remaining_;
};

}  // namespace qex::archive
