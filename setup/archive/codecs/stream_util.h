#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "setup/archive/byte_stream.h"

namespace qex::archive {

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
