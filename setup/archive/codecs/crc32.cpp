/*
 * Computes the CRC with zlib in slices of at most 1 GiB, so that each length fits zlib's uInt.
 */
#include "setup/archive/codecs/crc32.h"

#include <zlib.h>

#include <algorithm>

namespace qex::archive {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  uLong value = crc;
  while (size > 0) {
    const uInt n = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    value = crc32(value, data, n);
    data += n;
    size -= n;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace qex::archive
