/*
 * Runs one fixed text through a table of starting bars, wrapping and client sizes, checking the
 * fitted bars and the need to scroll down separately, since a bar can be present without being
 * needed.
 */
#include "setup/dialogs/controls/edits/memo_scroll_bars.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

TEST(MemoScrollBarsTest, BarsAreAddedWhereTheTextNeedsThemAndNeverTakenAway) {
  // Scrolling down is needed for the text's height alone, whatever bars the memo has.
  // Ten-character lines of 6.5-pixel characters need 66 pixels; four 13-pixel lines 52 (and one
  // more).
  const struct {
    const char* name;
    const char* before;
    bool word_wrap;
    // 66 and 67 lie on either side of the width limit: 66 >= 66 adds the bar, 66 >= 67 does not.
    int client_width;
    // Likewise for the height: four lines need 52 + 1 = 53, which reaches a client height of 53
    // but not 54.
    int client_height;
    const char* after;
    bool needs_scrolling;
  } kCases[] = {
      {"text that fits", "ssNone", false, 67, 54, "ssNone", false},
      {"too wide", "ssNone", false, 66, 54, "ssHorizontal", false},
      {"too wide but wrapped", "ssNone", true, 66, 54, "ssNone", false},
      {"too high", "ssNone", false, 67, 53, "ssVertical", true},
      {"too wide and too high", "ssNone", false, 66, 53, "ssBoth", true},
      {"too wide with a vertical bar", "ssVertical", false, 66, 54, "ssBoth", false},
      {"too high with a horizontal bar", "ssHorizontal", false, 67, 53, "ssBoth", true},
      {"a vertical bar the text does not need", "ssVertical", false, 67, 54, "ssVertical", false},
      {"both bars the text does not need", "ssBoth", true, 67, 54, "ssBoth", false},
      {"too high with a vertical bar", "ssVertical", true, 67, 53, "ssVertical", true},
  };
  for (const auto& c : kCases) {
    // Names the row in a failure message, as the rows share the same two checks.
    SCOPED_TRACE(c.name);
    MemoTextMeasure measure;
    measure.LongestLine = 10;
    measure.LineCount = 4;
    measure.CharWidth = 6.5;
    measure.CharHeight = 13;
    measure.ClientWidth = c.client_width;
    measure.ClientHeight = c.client_height;
    measure.WordWrap = c.word_wrap;
    EXPECT_EQ(FittedScrollBars(c.before, measure), c.after);
    EXPECT_EQ(NeedsVerticalScrolling(measure), c.needs_scrolling);
  }
}

}  // namespace
}  // namespace qex
