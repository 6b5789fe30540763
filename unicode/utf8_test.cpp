/*
 * Checks the conversions in both directions, lenient and strict. A table of UTF-8 inputs drives
 * the first test through DecodeUtf8 and both UTF-16 forms; the second takes a text with one- to
 * four-byte characters to UTF-8 and back, then tries unpaired surrogates.
 */
#include "unicode/utf8.h"

#include <gtest/gtest.h>

namespace unicode {
namespace {

// One input with its expected results. The lenient forms must give code_points and utf16 even for
// malformed input, while well_formed says whether the strict form returns a value at all.
struct Utf8Case {
  const char* what;
  std::string_view utf8;
  std::u32string code_points;  // malformed sequences as U+FFFD
  std::u16string utf16;
  bool well_formed;
};

// The malformed rows also fix how many U+FFFD come out: one for each sequence, however many bytes
// it had.
const Utf8Case kUtf8Cases[] = {
    {"ASCII", "ab", U"ab", u"ab", true},
    {"two, three and four bytes", "\xC4\x85\xE2\x82\xAC\xF0\x9F\x98\x80", U"ą€\U0001F600",
     u"ą€\U0001F600", true},
    {"a byte that starts nothing", "a\x80z\xFF", U"a\uFFFDz\uFFFD", u"a\uFFFDz\uFFFD", false},
    {"cut short by the next character", "\xC4z", U"\uFFFDz", u"\uFFFDz", false},
    {"cut short by the end", "z\xE2\x82", U"z\uFFFD", u"z\uFFFD", false},
    {"overlong form of '/'", "\xC0\xAF.", U"\uFFFD.", u"\uFFFD.", false},
    {"a surrogate", "\xED\xA0\x80", U"\uFFFD", u"\uFFFD", false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD", u"\uFFFD", false},
};

TEST(Utf8Test, Utf8ToUtf16LenientAndStrict) {
  for (const Utf8Case& test : kUtf8Cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(DecodeUtf8(test.utf8), test.code_points);
    EXPECT_EQ(Utf8ToUtf16(test.utf8), test.utf16);
    const std::optional<std::u16string> strict = Utf8ToUtf16Strict(test.utf8);
    EXPECT_EQ(strict.has_value(), test.well_formed);
    if (strict) {
      EXPECT_EQ(*strict, test.utf16);
    }
  }
  EXPECT_EQ(Utf8ToUtf16(""), u"");
}

TEST(Utf8Test, Utf16ToUtf8AndBack) {
  const std::u16string text = u"Zażółć gęślą jaźń \U0001F600 €";
  const std::string utf8 = Utf16ToUtf8(text);
  EXPECT_EQ(utf8,
            "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84 "
            "\xF0\x9F\x98\x80 \xE2\x82\xAC");
  // An optional equals the string only when it holds a value, so this also proves the text was
  // accepted.
  EXPECT_EQ(Utf16ToUtf8Strict(text), utf8);
  EXPECT_EQ(Utf8ToUtf16(utf8), text);

  // Unpaired surrogates: a high one before another character, a high one at the end, a low one.
  for (const std::u16string& unpaired :
       {std::u16string(u"a\xD83Dz"), std::u16string(u"a\xD83D"), std::u16string(u"a\xDE00z")}) {
    // All three inputs begin with 'a' and a lone surrogate, hence the shared start EF BF BD, which
    // is U+FFFD.
    const std::string lenient = Utf16ToUtf8(unpaired);
    EXPECT_TRUE(lenient.starts_with("a\xEF\xBF\xBD")) << lenient;
    EXPECT_FALSE(Utf16ToUtf8Strict(unpaired).has_value());
  }
  // The 'z' must survive: only the surrogate is replaced, not the unit after it.
  EXPECT_EQ(Utf16ToUtf8(u"a\xD83Dz"), "a\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace unicode
