#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace platform {

// The user's number, date and time formats as the system keeps them, in UTF-8; what the system
// does not tell is empty (the date order -1).
struct LocaleFormats {
  std::string decimal_separator;  // "," or "."
  std::string short_date;         // picture: "M/d/yyyy", "dd.MM.yyyy"
  std::string long_time;          // picture: "h:mm:ss tt", "HH:mm:ss"
  int date_order = -1;  // of the short date: 0 month-day-year, 1 day-month-year, 2 year first
  std::string date_separator;
  std::string time_separator;
  std::string am_designator;
  std::string pm_designator;
};

// The machine's languages, formats and ANSI code page.
class Locale {
 public:
  enum class Scope { kUserDefault, kSystemDefault };

  virtual ~Locale() = default;

  // The language identifier of the user's or the system's default locale, as the hexadecimal
  // text Windows keeps: its default language when `default_language`, else its language.
  // nullopt when the query fails.
  virtual std::optional<std::string> LanguageIdText(Scope scope, bool default_language) = 0;
  // The English name of a locale's language ("German" for German (Switzerland)); nullopt for a
  // locale the system does not know.
  virtual std::optional<std::string> EnglishLanguageName(uint32_t lcid) = 0;
  // A date in the user's short date format, a time in the user's long time format.
  virtual std::string ShortDate(const LocalTime& time) = 0;
  virtual std::string LongTime(const LocalTime& time) = 0;
  // The user's formats, read anew on every call.
  virtual LocaleFormats UserFormats() = 0;
  // Text of the ANSI code page as UTF-16.
  virtual std::u16string AnsiToUtf16(std::string_view text) = 0;
  // Text of the given code page as UTF-16.
  virtual std::u16string CodePageToUtf16(std::string_view text, uint32_t code_page) = 0;
  // UTF-16 text in the given code page (0: the ANSI one); nullopt when a character has no form
  // there (no best-fit stand-ins) or the system lacks the code page.
  virtual std::optional<std::string> Utf16ToCodePage(std::u16string_view text,
                                                     uint32_t code_page) = 0;
  // UTF-16 text in the ANSI code page, characters without a form there as the default character.
  virtual std::string Utf16ToAnsi(std::u16string_view text) = 0;
  // ANSI text in upper or lower case by the user's locale.
  virtual std::string ChangeCase(std::string_view text, bool upper) = 0;
  // Compares two ANSI texts by the user's default locale, letter case ignored or not: -1, 0 or 1.
  // On the NT family the texts are compared in their wide forms.
  virtual int CompareText(std::string_view a, std::string_view b, bool ignore_case) = 0;
  // Compares two UTF-16 texts by the user's default locale, letter case counting: -1, 0 or 1.
  // `upper_cased`: both texts are first upper-cased as UpperCaseUtf16 does. Texts of the same
  // units are always equal; the locale may hold other texts equal too.
  virtual int CompareUtf16(std::u16string_view a, std::u16string_view b, bool upper_cased) = 0;
  // UTF-16 text in upper case by the user's default locale: every letter that has a capital.
  virtual std::u16string UpperCaseUtf16(std::u16string_view text) = 0;
};

}  // namespace platform
