#pragma once

#include <cstdio>
#include <string>

#include "platform/system_info.h"

namespace framework::catalogue::testing {

// The registry form of a GUID: braces, upper-case hexadecimal digits.
inline std::string GuidText(const platform::Guid& guid) {
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(guid.data1), guid.data2, guid.data3, guid.data4[0],
                guid.data4[1], guid.data4[2], guid.data4[3], guid.data4[4], guid.data4[5],
                guid.data4[6], guid.data4[7]);
  return text;
}

}  // namespace framework::catalogue::testing
