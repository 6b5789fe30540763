#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qex::archive {

// A bounds-checked cursor over header bytes. Every read past the end raises
// ArchiveError(kDataError), so a truncated or corrupt header never reads outside its buffer.
class HeaderReader {
 public:
  explicit HeaderReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t ReadByte();
  // The variable-length number: the count of leading one bits of the first byte tells how many
  // little-endian bytes follow.
  uint64_t ReadNumber();
  // A number that counts items: it must not exceed `limit`, which callers derive from the bytes
  // left, so no allocation follows a forged count.
  size_t ReadCount(uint64_t limit);
  uint32_t ReadUInt32();
  uint64_t ReadUInt64();
  std::span<const uint8_t> ReadBytes(uint64_t size);
  void Skip(uint64_t size) { ReadBytes(size); }
  // `count` bits, most significant bit of each byte first.
  std::vector<bool> ReadBitVector(size_t count);
  // A byte "all defined" followed, when it is 0, by a bit vector.
  std::vector<bool> ReadOptionalBitVector(size_t count);

  size_t Remaining() const { return bytes_.size() - position_; }
  size_t Position() const { return position_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace qex::archive
