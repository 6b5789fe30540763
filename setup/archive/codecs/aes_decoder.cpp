/*
 * Decrypts the input in place, one buffer at a time, and carries the last ciphertext block over to
 * the next Produce call so that the chain runs unbroken across buffers.
 */
#include "setup/archive/codecs/aes_decoder.h"

#include <algorithm>
#include <cstring>

#include "setup/archive/codecs/stream_util.h"

namespace qex::archive {
namespace {

constexpr size_t kBlock = 16;

}  // namespace

Aes256CbcDecoder::Aes256CbcDecoder(InStream& in, const std::array<uint8_t, 32>& key,
                                   const std::array<uint8_t, 16>& iv)
    : BlockDecoder(kStreamBlock), in_(in), aes_(key), chain_(iv) {}

bool Aes256CbcDecoder::Produce() {
  if (in_eof_) return false;
  ready_end_ = ReadFull(in_, buffer_.data(), kStreamBlock);
  ready_pos_ = 0;
  // A short fill is taken as the end of the input, so the next call stops without reading.
  in_eof_ = ready_end_ < kStreamBlock;
  if (ready_end_ % kBlock != 0) ThrowDataError("encrypted data is not a whole number of blocks");
  uint8_t cipher[kBlock];
  for (size_t offset = 0; offset < ready_end_; offset += kBlock) {
    uint8_t* block = buffer_.data() + offset;
    // The ciphertext must be saved before decryption overwrites it: the next block is XORed with
    // it.
    std::memcpy(cipher, block, kBlock);
    aes_.DecryptBlock(block, block);
    for (size_t i = 0; i < kBlock; ++i) block[i] ^= chain_[i];
    std::memcpy(chain_.data(), cipher, kBlock);
  }
  return true;
}

}  // namespace qex::archive
