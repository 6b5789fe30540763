#pragma once

#include <map>
#include <set>

#include "platform/fake/fake_collation.h"
#include "platform/locale.h"

namespace platform {

// A locale set up by the test: US English by default, no language names, Windows-1252 text.
// Dates read month/day/year, times hour:minutes:seconds.
class FakeLocale : public Locale {
 public:
  std::optional<std::string> LanguageIdText(Scope scope, bool default_language) override;
  std::optional<std::string> EnglishLanguageName(uint32_t lcid) override;
  std::string ShortDate(const LocalTime& time) override;
  std::string LongTime(const LocalTime& time) override;
  LocaleFormats UserFormats() override { return formats; }
  std::u16string AnsiToUtf16(std::string_view text) override;
  // Code pages 0 (the ANSI one) and 1252 as Windows-1252; every other one as Latin-1.
  std::u16string CodePageToUtf16(std::string_view text, uint32_t code_page) override;
  // Code pages 0 and 1252 as Windows-1252, every other one as Latin-1; code pages listed in
  // `missing_code_pages` fail.
  std::optional<std::string> Utf16ToCodePage(std::u16string_view text, uint32_t code_page) override;
  // Windows-1252, "?" for what it lacks.
  std::string Utf16ToAnsi(std::u16string_view text) override;
  // The letters of Windows-1252.
  std::string ChangeCase(std::string_view text, bool upper) override;
  int CompareText(std::string_view a, std::string_view b, bool ignore_case) override;
  // In `collation`.
  int CompareUtf16(std::u16string_view a, std::u16string_view b, bool upper_cased) override;
  std::u16string UpperCaseUtf16(std::u16string_view text) override { return FakeUpperCase(text); }

  // The answers of LanguageIdText; nullopt makes the query fail.
  std::optional<std::string> user_language = "0409";
  std::optional<std::string> user_default_language = "0409";
  std::optional<std::string> system_language = "0409";
  std::optional<std::string> system_default_language = "0409";
  // Locales the system knows, with their English language names.
  std::map<uint32_t, std::string> english_language_names;
  std::set<uint32_t> missing_code_pages;
  // Calls of ShortDate and LongTime.
  int date_time_formats = 0;
  // The order of CompareUtf16.
  FakeCollation collation = FakeCollation::kEnglish;
  // The answer of UserFormats.
  LocaleFormats formats{".", "M/d/yyyy", "h:mm:ss tt", 0, "/", ":", "AM", "PM"};
};

}  // namespace platform
