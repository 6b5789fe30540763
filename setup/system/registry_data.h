#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qex {

// Stored registry texts as the engine reads them.

// The data less its last byte when that byte is a terminating zero; data stored without one
// keeps every byte.
std::string WithoutTerminatingNul(std::string_view data);

// The strings of a multi-string (its data less the terminating zero): each string ends at a zero
// byte, the list at an empty string or the end of the data.
std::vector<std::string> MultiStringItems(std::string_view text);

// A REG_DWORD value's four bytes (little-endian); nullopt for data of another size.
std::optional<uint32_t> DwordFromData(std::string_view data);
std::string DwordData(uint32_t value);

// Every byte as two upper-case hexadecimal digits, without separators.
std::string BytesToHex(std::string_view bytes);

}  // namespace qex
