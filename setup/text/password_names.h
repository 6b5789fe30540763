#pragma once

#include <string_view>

namespace qex {

// A name that says its variable or property holds a password: it contains "PASSWORD", "PASSWD",
// "PWD" or "PASSPHRASE", in any case.
bool IsPasswordName(std::string_view name);

}  // namespace qex
