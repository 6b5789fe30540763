/*
 * Compares GUIDs by value and writes them as text, both working on the separate fields rather than
 * on raw memory.
 */
#include "framework/packages/package_guid.h"

#include <cstdio>

namespace framework::packages {

bool SameGuid(const Guid& a, const Guid& b) {
  if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.data4[i] != b.data4[i]) return false;
  }
  return true;
}

std::string GuidText(const Guid& guid) {
  // Two braces, 32 digits and four hyphens make 38 characters, plus the terminating zero.
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(guid.data1), guid.data2, guid.data3, guid.data4[0],
                guid.data4[1], guid.data4[2], guid.data4[3], guid.data4[4], guid.data4[5],
                guid.data4[6], guid.data4[7]);
  return text;
}

}  // namespace framework::packages
