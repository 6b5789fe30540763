/*
 * Takes a double apart into sign, biased exponent and 64-bit mantissa, and puts such parts
 * together again. The two functions are inverse for finite doubles, because the mantissa holds a
 * double's 53 bits exactly. Reading rounds when the stored mantissa needs more bits than that.
 */
#include "setup/dialogs/forms/extended_float.h"

#include <cmath>
#include <limits>

namespace qex {

namespace {
constexpr int kBias = 16383;
}

double ExtendedToDouble(const std::array<uint8_t, 10>& bytes) {
  uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | bytes[i];
  const bool negative = (bytes[9] & 0x80) != 0;
  const int exponent = ((bytes[9] & 0x7F) << 8) | bytes[8];
  double value;
  if (exponent == 0x7FFF) {
    // The shift drops the explicit integer bit, so the fraction bits alone tell infinity from NaN.
    value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                 : std::numeric_limits<double>::quiet_NaN();
  } else {
    // Denormals (exponent 0) use the same scale as exponent 1.
    const int scale = (exponent == 0 ? 1 : exponent) - kBias - 63;
    value = std::ldexp(static_cast<double>(mantissa), scale);
  }
  return negative ? -value : value;
}

std::array<uint8_t, 10> DoubleToExtended(double value) {
  std::array<uint8_t, 10> bytes{};
  // Unlike a comparison with zero, signbit also keeps the sign of -0.0.
  const bool negative = std::signbit(value);
  uint64_t mantissa = 0;
  int exponent = 0;
  if (std::isnan(value)) {
    exponent = 0x7FFF;
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(value)) {
    exponent = 0x7FFF;
    mantissa = 0x8000000000000000ull;
  } else if (value != 0) {
    int e = 0;
    // For 1.5 this gives 0.75 and e = 1, so mantissa 0xC000000000000000 and exponent 0x3FFF.
    const double fraction = std::frexp(std::fabs(value), &e);  // in [0.5, 1)
    mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
    exponent = e - 1 + kBias;
  }
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  bytes[8] = static_cast<uint8_t>(exponent & 0xFF);
  bytes[9] = static_cast<uint8_t>(((exponent >> 8) & 0x7F) | (negative ? 0x80 : 0));
  return bytes;
}

}  // namespace qex
