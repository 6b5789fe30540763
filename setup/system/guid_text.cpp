/*
 * Makes GUID texts and converts them to the packed form used by Windows Installer. NewGuid formats
 * the binary value from the system, and NewGuidText builds on it. GuidToPackedGuid works on text
 * alone, checking and rearranging one group at a time.
 */
#include "setup/system/guid_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "setup/text/text.h"

namespace qex {

std::string NewGuid(platform::SystemInfo& system_info) {
  auto guid = system_info.CreateGuid();
  if (!guid) return std::string();
  const uint8_t* b = guid->data4;
  // The text takes 38 characters and a terminating null, 39 in all.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(guid->data1), guid->data2, guid->data3, b[0], b[1], b[2],
                b[3], b[4], b[5], b[6], b[7]);
  return text;
}

std::string NewGuidText(platform::SystemInfo& system_info) {
  return AsciiUpperCase(NewGuid(system_info));
}

std::string GuidToPackedGuid(std::string_view guid) {
  // Braces are optional but are removed only as a pair; a single one fails the digit check or the
  // final length check.
  if (guid.starts_with('{') && guid.ends_with('}')) guid = guid.substr(1, guid.size() - 2);
  static constexpr size_t kGroupSizes[] = {8, 4, 4, 4, 12};
  std::string packed;
  size_t at = 0;
  for (size_t group = 0; group < 5; ++group) {
    if (group > 0) {
      // This check also keeps the substr below within range, since at is at most guid.size() after
      // the step.
      if (at >= guid.size() || guid[at] != '-') return std::string();
      ++at;
    }
    std::string digits(guid.substr(at, kGroupSizes[group]));
    at += digits.size();
    bool hex = std::all_of(digits.begin(), digits.end(),
                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (digits.size() != kGroupSizes[group] || !hex) return std::string();
    if (group < 3) {
      // The whole group is turned round: "12345678" becomes "87654321".
      std::reverse(digits.begin(), digits.end());
    } else {
      // Digits change places in pairs: "2345" becomes "3254". The size check above guarantees an
      // even count.
      for (size_t i = 0; i < digits.size(); i += 2) std::swap(digits[i], digits[i + 1]);
    }
    packed += digits;
  }
  // Anything left after the fifth group makes the text invalid.
  return at == guid.size() ? packed : std::string();
}

}  // namespace qex
