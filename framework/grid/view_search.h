#pragma once

#include <string_view>

#include "framework/grid/grid_view.h"
#include "framework/grid/view_search_params.h"

// The row search of a grid view: the next row whose cell in one column matches a text, `%`
// standing for any run of characters; date and currency columns are searched by value.
namespace framework::grid {

inline constexpr std::string_view kSearchNotFoundText = "Szukany tekst nie został odnaleziony.";
inline constexpr std::string_view kSearchNotFoundCaption = "Informacja";

// Whether Text matches Pattern, case as given: `%` matches any run of characters (empty too),
// wherever the parts between them lie: "%abc" matches "abcxabc".
bool MatchesSearchPattern(std::string_view text, std::string_view pattern);

// The 1-based position of `c` in `s` at or after the 1-based `start`; 0 when `s` is empty,
// shorter than `start`, or has no `c` there.
int PosCharFrom(std::string_view s, char c, int start);

// The search button can search: the text is neither empty nor a single `%`.
bool CanSearchText(std::string_view text);

// One search of the view's rows in `column` with `params`, from the first (last) row or after
// (before) the focused one; group rows are passed over. Focuses the row found and answers true;
// false when none matches (the focus stays; the caller shows kSearchNotFoundText).
bool SearchViewRow(TGridView& view, const TGridColumn& column, const TVqcxViewSearchParams& params);

}  // namespace framework::grid
