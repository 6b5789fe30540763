#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qex {

// What fitting a memo's scroll bars to its text measures: its longest line and its line count,
// the average width and the height of its font's characters, and its client area with both
// scroll bars shown.
struct MemoTextMeasure {
  size_t LongestLine = 0;
  int LineCount = 0;
  double CharWidth = 0;
  int CharHeight = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;
  bool WordWrap = false;
};

// The memo's ScrollBars ("ssNone", "ssHorizontal", "ssVertical" or "ssBoth") once fitted to
// its text: a bar is added where the text needs it (the horizontal one only without word wrap),
// none is taken away.
std::string FittedScrollBars(std::string_view scroll_bars, const MemoTextMeasure& measure);

// Whether the measured text is higher than the client area: it is read to its end only by
// scrolling down, whatever bars the memo shows.
bool NeedsVerticalScrolling(const MemoTextMeasure& measure);

// Whether ScrollBars shows the vertical or the horizontal bar.
bool ShowsVerticalBar(std::string_view scroll_bars);
bool ShowsHorizontalBar(std::string_view scroll_bars);

}  // namespace qex
