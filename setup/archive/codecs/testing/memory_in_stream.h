#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "setup/archive/byte_stream.h"

namespace qex::archive::testing {

// Bytes in memory as a source; `max_read` limits each Read to exercise short reads.
class MemoryInStream : public InStream {
 public:
  explicit MemoryInStream(const uint8_t* data, size_t size, size_t max_read = SIZE_MAX)
      : data_(data), size_(size), max_read_(max_read) {}
  explicit MemoryInStream(const std::vector<uint8_t>& data, size_t max_read = SIZE_MAX)
      : MemoryInStream(data.data(), data.size(), max_read) {}

  size_t Read(uint8_t* buffer, size_t size) override {
    const size_t n = std::min({size, size_ - pos_, max_read_});
    if (n > 0) std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t max_read_;
  size_t pos_ = 0;
};

}  // namespace qex::archive::testing
