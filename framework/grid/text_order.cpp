/*
 * Compares and upper-cases through the locale when there is one, converting UTF-8 to UTF-16 for
 * it, and otherwise through the Polish functions.
 */
#include "framework/grid/text_order.h"

#include "framework/api/polish_text.h"
#include "unicode/utf8.h"

namespace framework::grid {

int TextOrder::Compare(std::string_view a, std::string_view b) const {
  if (locale_ == nullptr) return PolishCompare(a, b);
  // Spares identical texts both conversions.
  if (a == b) return 0;
  const int order = CompareUtf16(unicode::Utf8ToUtf16(a), unicode::Utf8ToUtf16(b));
  // Malformed sequences read alike as U+FFFD: such texts go by their bytes.
  return order != 0 ? order : a.compare(b);
}

int TextOrder::CompareUtf16(std::u16string_view a, std::u16string_view b) const {
  if (a == b) return 0;
  const int order = locale_->CompareUtf16(a, b, false);
  if (order != 0) return order;
  // Gives different texts that the locale ranks equal a fixed order, so 0 still means identical
  // units.
  return a < b ? -1 : 1;
}

std::string TextOrder::UpperCase(std::string_view text) const {
  if (locale_ == nullptr) return PolishUpperCase(text);
  return unicode::Utf16ToUtf8(locale_->UpperCaseUtf16(unicode::Utf8ToUtf16(text)));
}

}  // namespace framework::grid
