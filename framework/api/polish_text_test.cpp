#include "framework/api/polish_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unicode/utf8.h"

namespace framework {
namespace {

int SignOf(int order) { return (order > 0) - (order < 0); }

TEST(PolishTextTest, UpperCasesPolishAndOtherLetters) {
  EXPECT_EQ(PolishUpperCase("zażółć gęślą jaźń"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
  EXPECT_EQ(PolishUpperCase("straße ÿ ñ"), "STRAßE Ÿ Ñ");
  EXPECT_EQ(PolishUpperCase("αβγ абв ё"), "ΑΒΓ АБВ Ё");
  EXPECT_EQ(PolishUpperCase("Abc 123 ×÷"), "ABC 123 ×÷");
}

// Each text sorts before the next one, in UTF-8 and in UTF-16.
TEST(PolishTextTest, SortsInOnePolishOrder) {
  const char* const ordered[] = {"",  " ", "-", "0", "9", "a", "A", "aa", "ą", "Ą", "b",
                                 "c", "ć", "d", "e", "ę", "l", "ł", "Ł",  "n", "ń", "o",
                                 "ó", "s", "ś", "z", "ź", "ż", "Ż", "é",  "ü", "я"};
  for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_LT(PolishCompare(ordered[i], ordered[i + 1]), 0) << ordered[i] << " " << ordered[i + 1];
    EXPECT_GT(PolishCompare(ordered[i + 1], ordered[i]), 0) << ordered[i] << " " << ordered[i + 1];
    const std::u16string wide = unicode::Utf8ToUtf16(ordered[i]);
    const std::u16string next = unicode::Utf8ToUtf16(ordered[i + 1]);
    EXPECT_LT(PolishCompare(wide, next), 0) << ordered[i] << " " << ordered[i + 1];
    EXPECT_GT(PolishCompare(next, wide), 0) << ordered[i] << " " << ordered[i + 1];
  }
}

TEST(PolishTextTest, LettersDecideBeforeCaseAndOnlyIdenticalTextsAreEqual) {
  EXPECT_LT(PolishCompare("abc", "ABC"), 0);
  EXPECT_LT(PolishCompare("ABC", "abd"), 0);
  EXPECT_LT(PolishCompare("Łódź", "łódźka"), 0);
  EXPECT_EQ(PolishCompare("Łódź", "Łódź"), 0);
  EXPECT_NE(PolishCompare("ß", "ẞ"), 0);
}

// Texts of every kind: cases, Polish and other letters, digits and blanks, torn UTF-8.
const std::vector<std::string>& MixedTexts() {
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

// Ignoring case orders every pair as the upper-cased texts do, torn UTF-8 included.
TEST(PolishTextTest, IgnoringCaseOrdersLikeTheUpperCasedTexts) {
  for (const std::string& a : MixedTexts()) {
    for (const std::string& b : MixedTexts()) {
      const int folded = PolishCompare(PolishUpperCase(a), PolishUpperCase(b));
      const int ignoring = PolishCompareIgnoringCase(a, b);
      EXPECT_EQ(SignOf(ignoring), SignOf(folded)) << a << " " << b;
    }
  }
}

// UTF-16 texts order as their UTF-8 forms do, with and without case.
TEST(PolishTextTest, Utf16TextsOrderAsTheirUtf8Forms) {
  for (const std::string& a : MixedTexts()) {
    for (const std::string& b : MixedTexts()) {
      const std::u16string wide_a = unicode::Utf8ToUtf16(a);
      const std::u16string wide_b = unicode::Utf8ToUtf16(b);
      EXPECT_EQ(SignOf(PolishCompare(wide_a, wide_b)), SignOf(PolishCompare(a, b)))
          << a << " " << b;
      EXPECT_EQ(SignOf(PolishCompareIgnoringCase(wide_a, wide_b)),
                SignOf(PolishCompareIgnoringCase(a, b)))
          << a << " " << b;
    }
  }
  // An unpaired surrogate reads as U+FFFD, before and after a character it differs from.
  EXPECT_LT(PolishCompare(u"a\xD83D", u"a\U0001F600"), 0);
  EXPECT_GT(PolishCompare(u"a\xDE00"
                          u"b",
                          u"a\xD83D"),
            0);
  EXPECT_EQ(PolishCompare(u"\xDE00", u"\xFFFD"), 0);
}

// Texts that begin alike order by what follows: the same beginning, ending anywhere inside a
// character's units, changes no order.
TEST(PolishTextTest, ACommonBeginningKeepsTheOrder) {
  const std::string beginnings[] = {"Kowalczyk-Źdźbło ", "ż", "😀", "a"};
  for (const std::string& beginning : beginnings) {
    for (const std::string& a : MixedTexts()) {
      for (const std::string& b : MixedTexts()) {
        if (!a.empty() && (static_cast<unsigned char>(a[0]) & 0xC0) == 0x80) continue;
        if (!b.empty() && (static_cast<unsigned char>(b[0]) & 0xC0) == 0x80) continue;
        const int order = SignOf(PolishCompare(a, b));
        const int folded = SignOf(PolishCompareIgnoringCase(a, b));
        const std::string long_a = beginning + a;
        const std::string long_b = beginning + b;
        EXPECT_EQ(SignOf(PolishCompare(long_a, long_b)), order) << long_a << " " << long_b;
        EXPECT_EQ(SignOf(PolishCompareIgnoringCase(long_a, long_b)), folded) << long_a;
        const std::u16string wide_a = unicode::Utf8ToUtf16(long_a);
        const std::u16string wide_b = unicode::Utf8ToUtf16(long_b);
        EXPECT_EQ(SignOf(PolishCompare(wide_a, wide_b)), order) << long_a << " " << long_b;
        EXPECT_EQ(SignOf(PolishCompareIgnoringCase(wide_a, wide_b)), folded) << long_a;
      }
    }
  }
  // Characters that share their first units: ą and ć in UTF-8, two emoji in UTF-16.
  EXPECT_LT(PolishCompare("xą", "xć"), 0);
  EXPECT_LT(PolishCompare(u"x\U0001F600", u"x\U0001F601"), 0);
  EXPECT_LT(PolishCompare(u"x\U0001F600b", u"x\U0001F600\U0001F600"), 0);
}

}  // namespace
}  // namespace framework
