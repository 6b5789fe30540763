/*
 * Checks the Polish upper-casing and ordering against literal UTF-8 texts. The order is tested in
 * three ways: neighbours in a sorted list compared in both directions, single pairs that isolate
 * one rule each, and every pair of a mixed set with and without a common beginning. The last way
 * exercises the comparison's shortcut over equal leading bytes, which may stop inside a character
 * and has to step back.
 */
#include "framework/api/polish_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework {
namespace {

// Reduces an order to -1, 0 or 1, since PolishCompare promises only the sign of its result: 5
// gives 1 - 0 = 1 and -3 gives 0 - 1 = -1.
int SignOf(int order) { return (order > 0) - (order < 0); }

TEST(PolishTextTest, UpperCasesPolishAndOtherLetters) {
  EXPECT_EQ(PolishUpperCase("zażółć gęślą jaźń"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
  // ß has no single-character capital here and stays, while ÿ maps to Ÿ, which lies outside
  // Latin-1, in Latin Extended-A.
  EXPECT_EQ(PolishUpperCase("straße ÿ ñ"), "STRAßE Ÿ Ñ");
  EXPECT_EQ(PolishUpperCase("αβγ абв ё"), "ΑΒΓ АБВ Ё");
  EXPECT_EQ(PolishUpperCase("Abc 123 ×÷"), "ABC 123 ×÷");
}

// Each text sorts before the next one.
TEST(PolishTextTest, SortsInOnePolishOrder) {
  // "A" stands before "aa" because the number of characters counts before case. The letters after
  // "Ż" are not in the Polish alphabet and follow by the code point of their capitals.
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
  // The first four letters are equal apart from case, so the shorter text comes first although it
  // starts with a capital.
  EXPECT_LT(PolishCompare("Łódź", "łódźka"), 0);
  EXPECT_EQ(PolishCompare("Łódź", "Łódź"), 0);
  EXPECT_NE(PolishCompare("ß", "ẞ"), 0);
}

// Texts of every kind: cases, Polish and other letters, digits and blanks, torn UTF-8.
const std::vector<std::string>& MixedTexts() {
  // The literal "\xc3" is separated from "a" because a hexadecimal escape takes in every hex digit
  // that follows, and "a" is one.
  static const std::vector<std::string> texts = {"",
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
                                                 "\xe2\x82",
                                                 "😀",
                                                 "😁",
                                                 "😀a",
                                                 "a😀"};
  return texts;
}

// Texts that begin alike order by what follows: the same beginning, ending anywhere inside a
// character's units, changes no order.
TEST(PolishTextTest, ACommonBeginningKeepsTheOrder) {
  const std::string beginnings[] = {"Kowalczyk-Źdźbło ", "ż", "😀", "a"};
  for (const std::string& beginning : beginnings) {
    for (const std::string& a : MixedTexts()) {
      // The inner loop runs over the whole set too, so each pair is met in both directions and
      // each text is also compared with itself.
      for (const std::string& b : MixedTexts()) {
        // A byte of the form 10xxxxxx continues a character. A text starting with one has no
        // character boundary at its front, so the rule is not checked for it.
        if (!a.empty() && (static_cast<unsigned char>(a[0]) & 0xC0) == 0x80) continue;
        if (!b.empty() && (static_cast<unsigned char>(b[0]) & 0xC0) == 0x80) continue;
        const int order = SignOf(PolishCompare(a, b));
        const std::string long_a = beginning + a;
        const std::string long_b = beginning + b;
        EXPECT_EQ(SignOf(PolishCompare(long_a, long_b)), order) << long_a << " " << long_b;
      }
    }
  }
  // Characters that share their first units.
  EXPECT_LT(PolishCompare("xą", "xć"), 0);
}

}  // namespace
}  // namespace framework
