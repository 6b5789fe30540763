#include "setup/archive/crc32.h"

#include <zlib.h>

#include <algorithm>

namespace qex::archive {

uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size) {
  uLong value = crc;
  while (size > 0) {
    const auto part = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    value = crc32(value, data, part);
    data += part;
    size -= part;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace qex::archive
