#pragma once

#include <string>
#include <string_view>

#include "platform/locale.h"

namespace framework::grid {

// How the view compares and upper-cases the texts of its cells (sorting, groups, text summaries,
// the filter and the row search): by the user's locale it is given, else in the fixed Polish order
// of earlier builds (the grid's own tests and tools). Texts the locale holds equal are ordered by
// their UTF-16 units, so only identical texts are equal.
class TextOrder {
 public:
  TextOrder() = default;
  explicit TextOrder(platform::Locale& locale) : locale_(&locale) {}

  // <0, 0 or >0.
  int Compare(std::string_view a, std::string_view b) const;
  // The same on texts already in UTF-16 (for ranking many texts, each converted once); only
  // with a locale.
  int CompareUtf16(std::u16string_view a, std::u16string_view b) const;
  std::string UpperCase(std::string_view text) const;
  bool ByLocale() const { return locale_ != nullptr; }

 private:
  platform::Locale* locale_ = nullptr;
};

}  // namespace framework::grid
