#include "framework/api/polish_text.h"

#include <gtest/gtest.h>

#include <string>

namespace framework {
namespace {

TEST(PolishTextTest, UpperCasesPolishAndOtherLetters) {
  EXPECT_EQ(PolishUpperCase("zażółć gęślą jaźń"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
  EXPECT_EQ(PolishUpperCase("straße ÿ ñ"), "STRAßE Ÿ Ñ");
  EXPECT_EQ(PolishUpperCase("αβγ абв ё"), "ΑΒΓ АБВ Ё");
  EXPECT_EQ(PolishUpperCase("Abc 123 ×÷"), "ABC 123 ×÷");
}

// Each text sorts before the next one.
TEST(PolishTextTest, SortsInOnePolishOrder) {
  const char* const ordered[] = {"",  " ", "-", "0", "9", "a", "A", "aa", "ą", "Ą", "b",
                                 "c", "ć", "d", "e", "ę", "l", "ł", "Ł",  "n", "ń", "o",
                                 "ó", "s", "ś", "z", "ź", "ż", "Ż", "é",  "ü", "я"};
  for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_LT(PolishCompare(ordered[i], ordered[i + 1]), 0) << ordered[i] << " " << ordered[i + 1];
    EXPECT_GT(PolishCompare(ordered[i + 1], ordered[i]), 0) << ordered[i] << " " << ordered[i + 1];
  }
}

TEST(PolishTextTest, LettersDecideBeforeCaseAndOnlyIdenticalTextsAreEqual) {
  EXPECT_LT(PolishCompare("abc", "ABC"), 0);
  EXPECT_LT(PolishCompare("ABC", "abd"), 0);
  EXPECT_LT(PolishCompare("Łódź", "łódźka"), 0);
  EXPECT_EQ(PolishCompare("Łódź", "Łódź"), 0);
  EXPECT_NE(PolishCompare("ß", "ẞ"), 0);
}

// Ignoring case orders every pair as the upper-cased texts do, torn UTF-8 included.
TEST(PolishTextTest, IgnoringCaseOrdersLikeTheUpperCasedTexts) {
  const std::string texts[] = {"",
                               "a",
                               "A",
                               "ab",
                               "aB",
                               "Ab",
                               "ą",
                               "Ą",
                               "ß",
                               "ẞ",
                               "ÿ",
                               "Ÿ",
                               "zażółć",
                               "ZAŻÓŁĆ",
                               "Łódź",
                               "łódźka",
                               "ı",
                               "I",
                               "ſ",
                               "s",
                               "ς",
                               "Σ",
                               "ё",
                               "Ё",
                               "9a",
                               "a 1",
                               "\xff",
                               "a\xc3",
                               "\xc3"
                               "a",
                               "\xe2\x82"};
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      const int folded = PolishCompare(PolishUpperCase(a), PolishUpperCase(b));
      const int ignoring = PolishCompareIgnoringCase(a, b);
      EXPECT_EQ((ignoring > 0) - (ignoring < 0), (folded > 0) - (folded < 0)) << a << " " << b;
    }
  }
}

}  // namespace
}  // namespace framework
