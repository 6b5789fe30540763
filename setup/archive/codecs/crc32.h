#pragma once

#include <cstddef>
#include <cstdint>

namespace qex::archive {

// CRC-32 (the zlib/7z polynomial) of `data`, continuing from `crc` (0 to start).
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

}  // namespace qex::archive
