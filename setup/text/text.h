#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qex {

// Case rules of the engine. ASCII fold touches only A-Z / a-z; every other byte is unchanged.
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
// AsciiLower of eight bytes at once (any byte order).
[[gnu::always_inline]] inline uint64_t AsciiLower8(uint64_t bytes) {
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  const uint64_t low7 = bytes & ~kHighBits;
  // Bit 7 of each sum says whether the byte's low seven bits are above 'Z', and from 'A' on.
  const uint64_t above_z = low7 + 0x2525252525252525ull;
  const uint64_t from_a = low7 + 0x3F3F3F3F3F3F3F3Full;
  const uint64_t upper = (from_a ^ above_z) & ~bytes & kHighBits;
  return bytes | (upper >> 2);
}

std::string AsciiLowerCase(std::string_view text);
std::string AsciiUpperCase(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);

// Blanks and control characters removed from both ends.
std::string Trim(std::string_view text);

// Replaces every occurrence of `from` (compared with ASCII fold) by `to`, in one left-to-right
// pass.
std::string ReplaceAllAsciiFold(std::string_view text, std::string_view from, std::string_view to);

}  // namespace qex
