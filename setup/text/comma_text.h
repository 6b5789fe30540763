#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qex {

// The string-list comma text that plug-ins exchange variables in.
// Writing: items joined by commas; an item holding a byte at or below the blank, a comma or a
// double quote is enclosed in double quotes with inner quotes doubled. A list of one empty item
// is written as "".
std::string ToCommaText(const std::vector<std::string>& items);

// The same with another delimiter, which then takes the comma's place in the quoting rule.
std::string ToDelimitedText(const std::vector<std::string>& items, char delimiter);

// Reading: blanks around items are skipped and split unquoted items; empty items between commas
// are kept, and a comma at the very end adds one more empty item.
std::vector<std::string> FromCommaText(std::string_view text);

}  // namespace qex
