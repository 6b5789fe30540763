#pragma once

#include <string>
#include <string_view>

namespace qex {

// What the debug log shows instead of a password.
inline constexpr char kMaskedValue[] = "********";

// A name that says its variable or property holds a password: it contains "PASSWORD", "PASSWD",
// "PWD" or "PASSPHRASE", in any case.
bool IsPasswordName(std::string_view name);

// A comma text of name, value, name, value, ... with every non-empty value of a password name
// replaced by kMaskedValue.
std::string MaskPasswordValues(std::string_view comma_text);

}  // namespace qex
