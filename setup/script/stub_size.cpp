/*
 * Walks the headers of a PE image, checking each range before reading it, to find where the last
 * section's raw data ends.
 */
#include "setup/script/stub_size.h"

#include <algorithm>

namespace qex {
namespace {

constexpr uint64_t kDosHeaderSize = 0x40;
constexpr uint64_t kNewHeaderOffset = 0x3C;
constexpr uint64_t kFileHeaderSize = 20;
constexpr uint64_t kSectionHeaderSize = 40;

// The casts keep bytes from 0x80 up from being sign-extended where char is signed. Callers check
// the bounds.
uint32_t ReadU16(std::string_view bytes, uint64_t at) {
  return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
}

uint32_t ReadU32(std::string_view bytes, uint64_t at) {
  return ReadU16(bytes, at) | ReadU16(bytes, at + 2) << 16;
}

}  // namespace

std::optional<uint32_t> GetStubSize(std::string_view image) {
  if (image.size() < kDosHeaderSize || image.substr(0, 2) != "MZ") return std::nullopt;
  const uint64_t pe = ReadU32(image, kNewHeaderOffset);
  // In 64 bits a header offset such as 0xFFFFFFF0 cannot wrap around and pass the size check,
  // which must also precede substr, as that throws for a start beyond the end.
  const uint64_t file_header = pe + 4;
  if (file_header + kFileHeaderSize > image.size()) return std::nullopt;
  if (image.substr(pe, 4) != std::string_view("PE\0\0", 4)) return std::nullopt;
  const uint64_t sections = ReadU16(image, file_header + 2);
  const uint64_t optional_header_size = ReadU16(image, file_header + 16);
  const uint64_t table = file_header + kFileHeaderSize + optional_header_size;
  if (sections == 0 || table + sections * kSectionHeaderSize > image.size()) return std::nullopt;
  uint64_t end = 0;
  for (uint64_t i = 0; i < sections; ++i) {
    const uint64_t header = table + i * kSectionHeaderSize;
    const uint64_t raw_size = ReadU32(image, header + 16);
    const uint64_t raw_offset = ReadU32(image, header + 20);
    // Sections may be in any order: ends 0x2800 and then 0x500 keep 0x2800.
    end = std::max(end, raw_offset + raw_size);
  }
  if (end > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(end);
}

}  // namespace qex
