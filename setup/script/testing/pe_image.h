#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qex {

// Little-endian fields written into a byte string.
void Put16(std::string& bytes, size_t at, uint32_t value);
void Put32(std::string& bytes, size_t at, uint32_t value);

// A PE header block: DOS header, "PE\0\0" at 0x80, an optional header of the given size and one
// section header per pair raw offset, raw size. Only the fields GetStubSize reads are set.
std::string PeHeaders(const std::vector<std::pair<uint32_t, uint32_t>>& sections,
                      uint16_t optional_header_size = 224);

}  // namespace qex
