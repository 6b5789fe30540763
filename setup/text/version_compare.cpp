/*
 * Compares dotted versions by consuming both texts one numeric part at a time, the first unequal
 * pair deciding.
 */
#include "setup/text/version_compare.h"

#include "setup/text/number_text.h"

namespace qex {

int32_t TakeVersionPart(std::string& text) {
  const size_t dot = text.find('.');
  std::string part;
  if (dot == std::string::npos) {
    part.swap(text);
  } else {
    part = text.substr(0, dot);
    text.erase(0, dot + 1);
  }
  return StrToIntDef(part, 0);
}

bool IsVersionGreater(std::string_view a, std::string_view b) {
  std::string rest_a(a);
  std::string rest_b(b);
  for (int part = 0; part < 4; ++part) {
    const int32_t left = TakeVersionPart(rest_a);
    const int32_t right = TakeVersionPart(rest_b);
    if (left != right) return left > right;
  }
  return false;
}

}  // namespace qex
