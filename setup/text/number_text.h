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

// TryStrToInt; raises EConvertError "'<text>' is not a valid integer value" for any other text.
int32_t StrToInt(std::string_view text);

// Strictly decimal: one optional sign ("+" or "-") and at least one digit, nothing else (no
// blanks, no hexadecimal). nullopt for anything else or a value outside the 64-bit range.
std::optional<int64_t> ParseDecimal(std::string_view text);

// ParseDecimal within the 32-bit range.
std::optional<int32_t> ParseDecimal32(std::string_view text);

// Hexadecimal digits only (either case), at least one, within 32 bits.
std::optional<uint32_t> ParseHex32(std::string_view text);

}  // namespace qex
