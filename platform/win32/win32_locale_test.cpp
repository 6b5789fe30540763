/*
 * Runs Win32Locale against the real system, so the expected values are chosen to hold under
 * differing user settings. Where a result depends on those settings, the tests look only for a
 * fragment or a length, or first check the code page.
 */
#include "platform/win32/win32_locale.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace platform {
namespace {

TEST(Win32LocaleTest, LanguagesAndFormats) {
  Win32Locale locale;
  for (auto scope : {Locale::Scope::kUserDefault, Locale::Scope::kSystemDefault}) {
    for (bool default_language : {false, true}) {
      auto id = locale.LanguageIdText(scope, default_language);
      ASSERT_TRUE(id.has_value());
      // The identifier is four hexadecimal digits for either scope and either kind of language.
      EXPECT_EQ(id->size(), 4u) << *id;
    }
  }
  // 1031 is 0x0407 and 2055 is 0x0807: two regional variants of one language, which share its
  // English name.
  EXPECT_EQ(locale.EnglishLanguageName(1031), "German");
  EXPECT_EQ(locale.EnglishLanguageName(2055), "German");

  LocalTime time{2026, 7, 14, 9, 5, 30, 0};
  // "26" is found in both a two-digit and a four-digit year, and "05" in the minutes whatever the
  // hour format.
  EXPECT_NE(locale.ShortDate(time).find("26"), std::string::npos) << locale.ShortDate(time);
  EXPECT_NE(locale.LongTime(time).find("05"), std::string::npos) << locale.LongTime(time);

  // The pictures are those the two formatting calls follow.
  const LocaleFormats formats = locale.UserFormats();
  EXPECT_EQ(formats.decimal_separator.size(), 1u) << formats.decimal_separator;
  EXPECT_NE(formats.short_date.find("yy"), std::string::npos) << formats.short_date;
  EXPECT_NE(formats.long_time.find("mm"), std::string::npos) << formats.long_time;
  EXPECT_GE(formats.date_order, 0);
  EXPECT_FALSE(formats.date_separator.empty());
  EXPECT_FALSE(formats.time_separator.empty());

  EXPECT_EQ(locale.AnsiToUtf16("ab"), u"ab");
  EXPECT_EQ(locale.AnsiToUtf16(""), u"");
}

TEST(Win32LocaleTest, WritesCodePagesWithoutStandIns) {
  Win32Locale locale;
  // Code page 1252 has all three characters, the euro sign as byte 0x80; the Greek letter of the
  // next check is not in it.
  EXPECT_EQ(locale.Utf16ToCodePage(u"a\u00E9\u20AC", 1252), "a\xE9\x80");
  EXPECT_EQ(locale.Utf16ToCodePage(u"\u03A9", 1252), std::nullopt);
  // No best fit: an A with a bar is no plain A.
  EXPECT_EQ(locale.Utf16ToCodePage(u"\u0100", 1252), std::nullopt);
  // 28591 is ISO 8859-1, which has no euro sign.
  EXPECT_EQ(locale.Utf16ToCodePage(u"\u20AC", 28591), std::nullopt);
  EXPECT_EQ(locale.Utf16ToCodePage(u"", 1252), "");
  EXPECT_EQ(locale.Utf16ToAnsi(u"ab"), "ab");
}

TEST(Win32LocaleTest, ChangesCaseByTheAnsiCodePage) {
  Win32Locale locale;
  EXPECT_EQ(locale.ChangeCase("Setup 1.0 \\ Ab", true), "SETUP 1.0 \\ AB");
  EXPECT_EQ(locale.ChangeCase("Setup 1.0 \\ Ab", false), "setup 1.0 \\ ab");
  EXPECT_EQ(locale.ChangeCase("", true), "");
  // The bytes below stand for these letters only in code page 1252. 0xDF, the sharp s, has no
  // capital in one byte and stays as it is.
  if (GetACP() == 1252) {
    EXPECT_EQ(locale.ChangeCase("\xE4\xF6\xDF", true), "\xC4\xD6\xDF");
    EXPECT_EQ(locale.ChangeCase("\xC4\xD6", false), "\xE4\xF6");
  }
}

// Whatever the user's locale: letters before their case, one case of a letter equal to the
// other once both are upper-cased, digits compared as text.
TEST(Win32LocaleTest, ComparesAndUpperCasesTextsByTheUserLocale) {
  Win32Locale locale;
  EXPECT_EQ(locale.UpperCaseUtf16(u"zażółć gęślą jaźń 1ab"), u"ZAŻÓŁĆ GĘŚLĄ JAŹŃ 1AB");
  EXPECT_EQ(locale.UpperCaseUtf16(u""), u"");
  struct Case {
    std::u16string_view a;
    std::u16string_view b;
    bool upper_cased;
    int order;
  };
  // "12" sorts before "9" because the first characters decide, not the numbers.
  const Case cases[] = {
      {u"a", u"B", false, -1},     {u"B", u"a", false, 1},   {u"żółw", u"żółw", false, 0},
      {u"żółw", u"ŻÓŁW", true, 0}, {u"12", u"9", false, -1}, {u"abc", u"ABD", true, -1},
  };
  // Each pair is also compared the other way round, which must turn the sign and leave 0 as 0.
  for (const Case& c : cases) {
    EXPECT_EQ(locale.CompareUtf16(c.a, c.b, c.upper_cased), c.order);
    EXPECT_EQ(locale.CompareUtf16(c.b, c.a, c.upper_cased), -c.order);
  }
  // Without upper-casing, the two cases of a word must stay distinct.
  EXPECT_NE(locale.CompareUtf16(u"żółw", u"ŻÓŁW", false), 0);
}

}  // namespace
}  // namespace platform
