#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qex {

// A 32-bit integer as the engine reads numbers from text: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$" or "0x". nullopt for anything else, or a value
// outside the 32-bit range (hexadecimal up to FFFFFFFF, taken as its two's complement).
std::optional<int32_t> TryStrToInt(std::string_view text);

// TryStrToInt, or `fallback` when the text is not such a number.
int32_t StrToIntDef(std::string_view text, int32_t fallback);

}  // namespace qex
