#pragma once

#include <array>
#include <cstdint>

namespace qex {

// The 10-byte x87 extended-precision number of the form stream (vaExtended), little-endian:
// 64-bit mantissa with explicit integer bit, 15-bit exponent biased by 16383, sign.
double ExtendedToDouble(const std::array<uint8_t, 10>& bytes);
std::array<uint8_t, 10> DoubleToExtended(double value);

}  // namespace qex
