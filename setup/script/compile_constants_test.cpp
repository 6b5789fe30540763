/*
 * Checks constant expansion on small texts with exact results, then on inputs that would grow or
 * scan without end. The second test derives its sizes from the limits in the header, so it follows
 * them when they change.
 */
#include "setup/script/compile_constants.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

TEST(ExpandConstantsTest, Table) {
  using V = std::vector<std::string>;
  struct Case {
    V constants;
    const char* text;
    const char* expanded;
  };
  const Case cases[] = {
      {{"TITLE", "Demo"}, "Setup of #TITLE#", "Setup of Demo"},
      {{"TITLE", "Demo"}, "#title# and #Title#", "Demo and Demo"},
      {{"TITLE", "Demo"}, "no number sign", "no number sign"},
      {{"TITLE", "Demo"}, "#UNKNOWN# #TITLE", "#UNKNOWN# #TITLE"},
      {{"A", "#B#", "B", "x"}, "#A#", "x"},
      {{"B", "x", "A", "#B#"}, "#A#", "x"},  // second pass
      {{"A", "#A#"}, "#A#", "#A#"},
      {{"A", "#B#", "B", "#A#"}, "#A#", "#A#"},
      {{"A", "first", "A", "second"}, "#A#", "first"},
      {{"A", "x", "B"}, "#A##B#", "x#B#"},  // incomplete last pair
      {{"", "empty"}, "a##b", "aemptyb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandConstants(c.constants, c.text), c.expanded) << c.text;
  }
}

TEST(ExpandConstantsTest, RunawayExpansionStops) {
  // Each pass doubles the text; a pair of constants alternating also never settles.
  const std::string doubled = ExpandConstants({"A", "#A##A#"}, "#A#");
  // The text is 3 * 2^n bytes after n passes. It stops at 786432, since the next doubling would
  // pass 1048576; the lower bound shows that the expansion did run up to near the limit.
  EXPECT_LE(doubled.size(), kMaxConstantExpansion);
  EXPECT_GT(doubled.size(), kMaxConstantExpansion / 4);
  const std::string grown = ExpandConstants({"A", "x#A#"}, "#A#");
  // Each pass adds one "x" and leaves "#A#" in place, so here the pass limit ends the expansion.
  EXPECT_EQ(grown, std::string(kMaxConstantPasses, 'x') + "#A#");

  // A long text and many constants: the scan stops before the constant that would match.
  const std::string long_text = "#LAST#" + std::string(kMaxConstantExpansion - 6, '.');
  std::vector<std::string> many;
  // The limit allows 256 scans of this text, and the loop adds 257 unused pairs, so the scan stops
  // before LAST is reached.
  for (size_t i = 0; i <= kMaxConstantScan / long_text.size(); ++i) {
    many.insert(many.end(), {"UNUSED" + std::to_string(i), "-"});
  }
  many.insert(many.end(), {"LAST", "x"});
  EXPECT_EQ(ExpandConstants(many, long_text), long_text);
  // Four strings are two pairs: 255 unused ones remain and LAST is the 256th scan, which exactly
  // meets the limit and is still allowed.
  many.erase(many.begin(), many.begin() + 4);
  EXPECT_EQ(ExpandConstants(many, long_text), "x" + long_text.substr(6));
}

}  // namespace
}  // namespace qex
