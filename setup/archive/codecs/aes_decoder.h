#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "setup/archive/byte_stream.h"
#include "setup/archive/codecs/aes256.h"

namespace qex::archive {

// AES-256 in CBC mode. The input is a whole number of 16-byte blocks; all of it is decrypted
// (padding included: the next coder knows its own size).
class Aes256CbcDecoder : public InStream {
 public:
  Aes256CbcDecoder(InStream& in, const std::array<uint8_t, 32>& key,
                   const std::array<uint8_t, 16>& iv);
  size_t Read(uint8_t* buffer, size_t size) override;

 private:
  InStream& in_;
  Aes256Decryptor aes_;
  std::array<uint8_t, 16> chain_;
  std::vector<uint8_t> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool in_eof_ = false;
};

}  // namespace qex::archive
