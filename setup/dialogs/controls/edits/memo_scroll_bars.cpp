/*
 * Works out from plain numbers which scroll bars a memo ends up with; no window is touched, so the
 * rules can be tested without one.
 */
#include "setup/dialogs/controls/edits/memo_scroll_bars.h"

namespace qex {

bool ShowsVerticalBar(std::string_view scroll_bars) {
  return scroll_bars == "ssVertical" || scroll_bars == "ssBoth";
}

bool ShowsHorizontalBar(std::string_view scroll_bars) {
  return scroll_bars == "ssHorizontal" || scroll_bars == "ssBoth";
}

bool NeedsVerticalScrolling(const MemoTextMeasure& measure) {
  // A client height equal to the text's height plus one still counts as too small.
  const int needed_height = static_cast<int>(measure.LineCount * measure.CharHeight);
  return needed_height + 1 >= measure.ClientHeight;
}

std::string FittedScrollBars(std::string_view scroll_bars, const MemoTextMeasure& measure) {
  bool horizontal = ShowsHorizontalBar(scroll_bars);
  bool vertical = ShowsVerticalBar(scroll_bars);
  if (!measure.WordWrap) {
    const int needed_width = static_cast<int>(measure.LongestLine * measure.CharWidth) + 1;
    // Width needed is rounded down before the extra pixel: 10 × 6.5 + 1 gives 66, so a 66-pixel
    // client gets the bar.
    if (!horizontal && needed_width >= measure.ClientWidth) horizontal = true;
  }
  if (NeedsVerticalScrolling(measure)) vertical = true;
  if (horizontal && vertical) return "ssBoth";
  if (horizontal) return "ssHorizontal";
  return vertical ? "ssVertical" : "ssNone";
}

}  // namespace qex
