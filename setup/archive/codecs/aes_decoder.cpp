#include "setup/archive/codecs/aes_decoder.h"

#include <algorithm>
#include <cstring>

#include "setup/archive/codecs/stream_util.h"

namespace qex::archive {
namespace {

constexpr size_t kBlock = 16;
constexpr size_t kBufferSize = 1 << 16;

}  // namespace

Aes256CbcDecoder::Aes256CbcDecoder(InStream& in, const std::array<uint8_t, 32>& key,
                                   const std::array<uint8_t, 16>& iv)
    : in_(in), aes_(key), chain_(iv), buffer_(kBufferSize) {}

size_t Aes256CbcDecoder::Read(uint8_t* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    if (pos_ < end_) {
      const size_t n = std::min(end_ - pos_, size - done);
      std::memcpy(buffer + done, buffer_.data() + pos_, n);
      pos_ += n;
      done += n;
      continue;
    }
    if (in_eof_) break;
    end_ = ReadFull(in_, buffer_.data(), kBufferSize);
    pos_ = 0;
    in_eof_ = end_ < kBufferSize;
    if (end_ % kBlock != 0) ThrowDataError("encrypted data is not a whole number of blocks");
    uint8_t cipher[kBlock];
    for (size_t offset = 0; offset < end_; offset += kBlock) {
      uint8_t* block = buffer_.data() + offset;
      std::memcpy(cipher, block, kBlock);
      aes_.DecryptBlock(block, block);
      for (size_t i = 0; i < kBlock; ++i) block[i] ^= chain_[i];
      std::memcpy(chain_.data(), cipher, kBlock);
    }
  }
  return done;
}

}  // namespace qex::archive
