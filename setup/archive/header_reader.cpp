/*
 * Decodes the header's basic values from a byte span, advancing one shared position. Single bytes
 * go through ReadByte and blocks through ReadBytes, and both check the bounds before they move.
 */
#include "setup/archive/header_reader.h"

#include "setup/archive/byte_stream.h"

namespace qex::archive {

namespace {

[[noreturn]] void Truncated() {
  throw ArchiveError(ArchiveFault::kDataError, "header is truncated");
}

}  // namespace

uint8_t HeaderReader::ReadByte() {
  if (position_ >= bytes_.size()) Truncated();
  return bytes_[position_++];
}

uint64_t HeaderReader::ReadNumber() {
  const uint8_t first = ReadByte();
  uint64_t value = 0;
  uint8_t mask = 0x80;
  for (int i = 0; i < 8; ++i) {
    if ((first & mask) == 0) {
      // The bits below the first zero bit are the highest part of the value. For bytes 81 02, one
      // byte follows, the high part is 1, and the result is 0x102, or 258.
      const uint64_t high = first & (mask - 1u);
      return value | (high << (8 * i));
    }
    value |= static_cast<uint64_t>(ReadByte()) << (8 * i);
    mask >>= 1;
  }
  return value;
}

size_t HeaderReader::ReadCount(uint64_t limit) {
  const uint64_t value = ReadNumber();
  if (value > limit) throw ArchiveError(ArchiveFault::kDataError, "header count is too large");
  return static_cast<size_t>(value);
}

uint32_t HeaderReader::ReadUInt32() {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(ReadByte()) << (8 * i);
  return value;
}

uint64_t HeaderReader::ReadUInt64() {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(ReadByte()) << (8 * i);
  return value;
}

// Returns a view, not a copy, so it is valid only as long as the header buffer.
std::span<const uint8_t> HeaderReader::ReadBytes(uint64_t size) {
  if (size > Remaining()) Truncated();
  const auto part = bytes_.subspan(position_, static_cast<size_t>(size));
  position_ += static_cast<size_t>(size);
  return part;
}

std::vector<bool> HeaderReader::ReadBitVector(size_t count) {
  // Checked before allocating. Ten bits take two bytes, the ninth being the top bit of the second.
  if ((count + 7) / 8 > Remaining()) Truncated();
  std::vector<bool> bits(count);
  uint8_t byte = 0;
  for (size_t i = 0; i < count; ++i) {
    if (i % 8 == 0) byte = ReadByte();
    bits[i] = (byte & (0x80 >> (i % 8))) != 0;
  }
  return bits;
}

std::vector<bool> HeaderReader::ReadOptionalBitVector(size_t count) {
  if (ReadByte() != 0) return std::vector<bool>(count, true);
  return ReadBitVector(count);
}

}  // namespace qex::archive
