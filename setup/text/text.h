#pragma once

#include <string>
#include <string_view>

namespace qex {

// Case rules of the engine. ASCII fold touches only A-Z / a-z; every other byte is unchanged.
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string AsciiLowerCase(std::string_view text);
std::string AsciiUpperCase(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);

// Blanks and control characters removed from both ends.
std::string Trim(std::string_view text);

// Replaces every occurrence of `from` (compared with ASCII fold) by `to`, in one left-to-right
// pass.
std::string ReplaceAllAsciiFold(std::string_view text, std::string_view from, std::string_view to);

}  // namespace qex
