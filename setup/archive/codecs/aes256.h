#pragma once

#include <array>
#include <cstdint>

namespace qex::archive {

// AES-256 block decryption (FIPS-197) with the equivalent inverse cipher's table form.
class Aes256Decryptor {
 public:
  explicit Aes256Decryptor(const std::array<uint8_t, 32>& key);
  // Decrypts one 16-byte block; `in` and `out` may be the same.
  void DecryptBlock(const uint8_t* in, uint8_t* out) const;

 private:
  static constexpr int kRounds = 14;
  uint32_t round_keys_[4 * (kRounds + 1)];  // in decryption order
};

}  // namespace qex::archive
