#pragma once

#include <string>
#include <string_view>

// Character-counted cuts and padding of UTF-8 texts, as the log's fixed columns need them.
namespace framework::packages {

std::string FirstChars(std::string_view text, size_t count);
std::string LastChars(std::string_view text, size_t count);
// Padded with blanks to `width` characters, never cut.
std::string PadLeft(std::string_view text, size_t width);
std::string PadRight(std::string_view text, size_t width);

}  // namespace framework::packages
