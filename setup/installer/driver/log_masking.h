#pragma once

#include <set>
#include <string>
#include <string_view>

#include "setup/text/password_names.h"

namespace qex {

// What the debug log shows instead of a password.
inline constexpr char kMaskedValue[] = "********";

// What the debug log hides besides the values of password names: the values of the properties
// marked secret (`names`), and the secrets' values wherever they appear (`values`: in a variable
// that holds one, in a URL).
struct LogSecrets {
  std::set<std::string> names;
  std::set<std::string> values;
};

// The secrets of the comma texts of installer properties and of variables (names and values): the
// names of the secret properties, and the non-empty values of those properties and of the secret
// variables (`variable_names` in upper case; variable names compare without case).
LogSecrets SecretsOf(std::string_view properties_text, const std::set<std::string>& property_names,
                     std::string_view variables_text = {},
                     const std::set<std::string>& variable_names = {});

// A comma text of name, value, name, value, ... with every non-empty value of a password name or
// a secret name replaced by kMaskedValue; in the other values each secret value is replaced by
// kMaskedValue and the user information of a URL is hidden.
std::string MaskPasswordValues(std::string_view comma_text, const LogSecrets& secrets = {});

}  // namespace qex
