#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "setup/archive/byte_stream.h"

namespace qex::archive {

// The size of the blocks a codec reads its input or makes its output in.
inline constexpr size_t kStreamBlock = 1 << 16;

// The binary range coder shared by LZMA and BCJ2: normalization threshold and probability model.
inline constexpr uint32_t kTopValue = 1u << 24;
inline constexpr unsigned kNumBitModelTotalBits = 11;
inline constexpr uint32_t kBitModelTotal = 1u << kNumBitModelTotalBits;
inline constexpr unsigned kNumMoveBits = 5;

[[noreturn]] void ThrowDataError(const char* what);

// Reads until `size` bytes are in or the stream ends; returns how many arrived.
size_t ReadFull(InStream& in, uint8_t* buffer, size_t size);

// Reads exactly `size` bytes; a stream that ends earlier is truncated data.
void ReadExact(InStream& in, uint8_t* buffer, size_t size);

// A decoder that makes its output a block at a time in its own buffer.
class BlockDecoder : public InStream {
 public:
  size_t Read(uint8_t* buffer, size_t size) final;

 protected:
  explicit BlockDecoder(size_t capacity) : buffer_(capacity) {}
  // Makes the next output, buffer_[ready_pos_, ready_end_); false at the end of the stream.
  virtual bool Produce() = 0;

  std::vector<uint8_t> buffer_;
  size_t ready_pos_ = 0;
  size_t ready_end_ = 0;
};

}  // namespace qex::archive
