/*
 * Turns dotted version text into four 64-bit numbers and back, so that versions can be compared as
 * numbers and not as text.
 */
#include "setup/statements/system/four_part_version.h"

#include "setup/text/number_text.h"

namespace qex {

FourPartVersion ParseFourPartVersion(std::string_view text) {
  FourPartVersion version{};
  size_t start = 0;
  // Text after a fourth part is ignored. "10.0.19041" fills three parts and leaves the last at 0.
  for (size_t i = 0; i < version.size() && start <= text.size(); ++i) {
    const size_t dot = text.find('.', start);
    const std::string_view part =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    version[i] = StrToIntDef(part, 0);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return version;
}

std::string FourPartVersionText(const FourPartVersion& version) {
  return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." +
         std::to_string(version[2]) + "." + std::to_string(version[3]);
}

}  // namespace qex
