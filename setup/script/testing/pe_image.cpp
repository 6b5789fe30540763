/*
 * Builds minimal PE headers for tests, leaving every field it does not write at zero.
 */
#include "setup/script/testing/pe_image.h"

namespace qex {

void Put16(std::string& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
  Put16(bytes, at, value & 0xFFFF);
  Put16(bytes, at + 2, value >> 16);
}

std::string PeHeaders(const std::vector<std::pair<uint32_t, uint32_t>>& sections,
                      uint16_t optional_header_size) {
  // The 24 bytes are the 4-byte signature and the 20-byte file header; with the default 224 the
  // table starts at 0x178. No raw data follows it, so callers append their own.
  const size_t table = 0x80 + 24 + optional_header_size;
  std::string bytes(table + 40 * sections.size(), '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  Put32(bytes, 0x3C, 0x80);
  bytes.replace(0x80, 4, std::string("PE\0\0", 4));
  Put16(bytes, 0x80 + 6, static_cast<uint32_t>(sections.size()));
  Put16(bytes, 0x80 + 20, optional_header_size);
  for (size_t i = 0; i < sections.size(); ++i) {
    // The size field precedes the offset field, the reverse of the pair's order.
    Put32(bytes, table + 40 * i + 16, sections[i].second);
    Put32(bytes, table + 40 * i + 20, sections[i].first);
  }
  return bytes;
}

}  // namespace qex
