#pragma once

#include <string>

#include "platform/system_info.h"

namespace framework::packages {

using Guid = platform::Guid;

// IUnknown's IID; stands for "no GUID" in the framework.
inline constexpr Guid kNoGuid = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Field by field.
bool SameGuid(const Guid& a, const Guid& b);
// The registry form: braces, upper-case hexadecimal digits.
std::string GuidText(const Guid& guid);

}  // namespace framework::packages
