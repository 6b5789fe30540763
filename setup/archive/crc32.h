#pragma once

#include <cstddef>
#include <cstdint>

namespace qex::archive {

// The CRC-32 of 7z headers and data (the zlib polynomial), continued from `crc`.
uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size);

}  // namespace qex::archive
