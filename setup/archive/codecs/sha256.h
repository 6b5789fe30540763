#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qex::archive {

// SHA-256 (FIPS 180-4), fed in pieces.
class Sha256 {
 public:
  using Digest = std::array<uint8_t, 32>;

  Sha256();
  void Update(const uint8_t* data, size_t size);
  Digest Finish();

 private:
  void Compress(const uint8_t* block);

  uint32_t h_[8];
  uint8_t block_[64];
  size_t block_used_ = 0;
  uint64_t total_ = 0;
};

}  // namespace qex::archive
