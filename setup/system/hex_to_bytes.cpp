/*
 * Decodes hexadecimal text two characters at a time and gives up at the first character that is
 * not a digit.
 */
#include "setup/system/hex_to_bytes.h"

namespace qex {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> HexToBytes(std::string_view hex) {
  std::string bytes;
  // Rounded up for a final single digit: 3 characters need 2 bytes.
  bytes.reserve((hex.size() + 1) / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int value = 0;
    // Stops at the end of the text, so a last lone digit becomes the low half of its byte.
    for (size_t j = i; j < i + 2 && j < hex.size(); ++j) {
      const int digit = DigitValue(hex[j]);
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

}  // namespace qex
