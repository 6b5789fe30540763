/*
 * Covers both directions of the name table and the reading of the UI language identifier. The fake
 * platform stands in for the system's locale data, so the results do not depend on the machine
 * that runs the tests.
 */
#include "setup/translations/language_names.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

TEST(LanguageNamesTest, NameToLcid) {
  struct Case {
    const char* name;
    const char* lcid;
  };
  // Names must match in full apart from case. The leading blank in " German" is not trimmed, so
  // that name falls back to 1033 like an unknown one.
  const Case cases[] = {
      {"polish", "1045"},
      {"Polish", "1045"},
      {"ENGLISH", "1033"},
      {"Portugese (Brazil)", "1046"},
      {"portugese (portugal)", "2070"},
      {"Chinese (PRC)", "2052"},
      {"Spanish", "3082"},
      {"Basque", "1069"},
      {"Brazilian", "1033"},
      {"Portuguese (Brazil)", "1033"},  // only the engine's own spelling is known
      {" German", "1033"},
      {"", "1033"},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageNameToLcid(c.name), c.lcid) << c.name;
}

TEST(LanguageNamesTest, LcidToName) {
  platform::FakePlatform fake;
  // None of these LCIDs has a row in the table, so each one takes the detour through the system's
  // name. "Malay" is a name the table lacks, which separates an unlisted language from an LCID the
  // system cannot name.
  fake.locale.english_language_names = {
      {2055, "German"}, {2058, "Spanish"}, {1086, "Malay"}, {2057, "English"}};
  RunContext ctx(fake.Seams());
  struct Case {
    uint32_t lcid;
    const char* name;
  };
  const Case cases[] = {
      {1031, "German"},
      {1046, "Portugese (Brazil)"},
      {2070, "Portugese (Portugal)"},
      {1028, "Chinese (Taiwan)"},
      {2055, "German"},   // German (Switzerland): its language is listed
      {2058, "Spanish"},  // Spanish (Mexico)
      {2057, "English"},
      {1086, "English"},    // Malay: not listed
      {0x7FFF, "English"},  // unknown to the system
      {0, "English"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LcidToLanguageName(*ctx.seams.locale, c.lcid), c.name) << c.lcid;
}

TEST(LanguageNamesTest, UILanguageIdReadsTheHexadecimalText) {
  platform::FakePlatform fake;
  RunContext ctx(fake.Seams());
  // The four values differ, so mixing up the scope or the default-language flag would return a
  // visibly wrong number. "0c0a" and "041D" also show that hex digits are read in either case.
  fake.locale.user_language = "0407";
  fake.locale.user_default_language = "0807";
  fake.locale.system_language = "0c0a";
  fake.locale.system_default_language = "041D";
  EXPECT_EQ(GetUILanguageId(*ctx.seams.locale, true, false), 0x0407u);
  EXPECT_EQ(GetUILanguageId(*ctx.seams.locale, true, true), 0x0807u);
  EXPECT_EQ(GetUILanguageId(*ctx.seams.locale, false, false), 0x0C0Au);
  EXPECT_EQ(GetUILanguageId(*ctx.seams.locale, false, true), 0x041Du);

  // A failed query, an empty text, a bad digit after valid ones and no valid digit at all: each
  // must give 0, so "04x7" may not be read as 4.
  const std::optional<std::string> failures[] = {std::nullopt, "", "04x7", "zz"};
  for (const auto& text : failures) {
    fake.locale.user_language = text;
    EXPECT_EQ(GetUILanguageId(*ctx.seams.locale, true, false), 0u) << text.value_or("(failed)");
  }
}

}  // namespace
}  // namespace qex
