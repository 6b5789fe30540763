/*
 * Hides password values in a comma text of name and value pairs, judging a value by the name
 * before it.
 */
#include "setup/actions/log_masking.h"

#include <vector>

#include "setup/text/comma_text.h"
#include "setup/text/text.h"

namespace qex {

bool IsPasswordName(std::string_view name) {
  const std::string upper = AsciiUpperCase(name);
  for (std::string_view word : {"PASSWORD", "PASSWD", "PWD", "PASSPHRASE"}) {
    if (upper.find(word) != std::string::npos) return true;
  }
  return false;
}

std::string MaskPasswordValues(std::string_view comma_text) {
  std::vector<std::string> items = FromCommaText(comma_text);
  bool masked = false;
  // The bound leaves a last name without a value alone.
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    if (IsPasswordName(items[i]) && !items[i + 1].empty()) {
      items[i + 1] = kMaskedValue;
      masked = true;
    }
  }
  // Text with nothing masked is returned as given, since rebuilding it could change its quoting.
  return masked ? ToCommaText(items) : std::string(comma_text);
}

}  // namespace qex
