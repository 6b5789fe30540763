#pragma once

#include <string>
#include <string_view>

namespace framework {

// Code points of a UTF-8 text; a malformed sequence gives U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& text, char32_t code);

}  // namespace framework
