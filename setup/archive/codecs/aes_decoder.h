#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "setup/archive/byte_stream.h"
#include "setup/archive/codecs/aes256.h"
#include "setup/archive/codecs/stream_util.h"

namespace qex::archive {

// AES-256 in CBC mode. The input is a whole number of 16-byte blocks; all of it is decrypted
// (padding included: the next coder knows its own size).
class Aes256CbcDecoder : public BlockDecoder {
 public:
  Aes256CbcDecoder(InStream& in, const std::array<uint8_t, 32>& key,
                   const std::array<uint8_t, 16>& iv);

 private:
  bool Produce() override;

  InStream& in_;
  Aes256Decryptor aes_;
  std::array<uint8_t, 16> chain_;
  bool in_eof_ = false;
};

}  // namespace qex::archive
