/*
 * Checks, with tables of cases, how one part is cut off a version text and how whole versions
 * compare.
 */
#include "setup/text/version_compare.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

TEST(VersionCompareTest, TakeVersionPartTakesTheNumberBeforeTheFirstDot) {
  struct Case {
    const char* text;
    int part;
    const char* rest;
  };
  // 99999999999 does not fit int32_t and so counts as 0, yet its text is still consumed.
  for (const Case& c :
       {Case{"1.2.3", 1, "2.3"}, Case{"42", 42, ""}, Case{"", 0, ""}, Case{"x.5", 0, "5"},
        Case{"beta", 0, ""}, Case{".7", 0, "7"}, Case{"99999999999.1", 0, "1"}}) {
    std::string text = c.text;
    EXPECT_EQ(TakeVersionPart(text), c.part) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(VersionCompareTest, ComparesTheFirstFourParts) {
  struct Case {
    const char* a;
    const char* b;
    bool greater;
  };
  // Parts compare as numbers, so 10 beats 9 in the second case, and a difference in the fifth part
  // is ignored.
  for (const Case& c :
       {Case{"2.0", "1.9.9.9", true}, Case{"1.10", "1.9", true}, Case{"1.2.3.4", "1.2.3.4", false},
        Case{"1.2.3.4.9", "1.2.3.4.1", false}, Case{"1.2", "1.2.0.1", false},
        Case{"1.x.3", "1.0.2", true}, Case{"", "0", false}, Case{"1", "", true}}) {
    EXPECT_EQ(IsVersionGreater(c.a, c.b), c.greater) << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace qex
