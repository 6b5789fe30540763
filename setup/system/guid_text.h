#pragma once

#include <string>
#include <string_view>

#include "platform/system_info.h"

namespace qex {

// A new GUID in registry form: braces around groups of 8, 4, 4, 4 and 12 hexadecimal digits.
// Empty when none can be made.
std::string NewGuid(platform::SystemInfo& system_info);
// The same in upper case.
std::string NewGuidText(platform::SystemInfo& system_info);
// The Windows Installer packed form (32 digits) of a GUID text: each of the first three groups
// reversed, the digits of each byte of the last two groups swapped. Empty for a text that does
// not hold 32 hexadecimal digits in those groups.
std::string GuidToPackedGuid(std::string_view guid);

}  // namespace qex
