#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qex {

// Hexadecimal text (either case) to bytes: two digits a byte, a final single digit a byte of its
// own, so "0A1" gives 0x0A 0x01. nullopt when any character is not a hexadecimal digit.
std::optional<std::string> HexToBytes(std::string_view hex);

}  // namespace qex
