/*
 * Implements the Locale interface with Windows' own locale calls; it has no fields, so no call
 * depends on an earlier one.
 */
#pragma once

#include "platform/locale.h"

namespace platform {

class Win32Locale : public Locale {
 public:
  std::optional<std::string> LanguageIdText(Scope scope, bool default_language) override;
  std::optional<std::string> EnglishLanguageName(uint32_t lcid) override;
  std::string ShortDate(const LocalTime& time) override;
  std::string LongTime(const LocalTime& time) override;
  LocaleFormats UserFormats() override;
  std::u16string AnsiToUtf16(std::string_view text) override;
  std::u16string CodePageToUtf16(std::string_view text, uint32_t code_page) override;
  // Gives nullopt when the text cannot be written in the code page without loss.
  std::optional<std::string> Utf16ToCodePage(std::u16string_view text, uint32_t code_page) override;
  std::string Utf16ToAnsi(std::u16string_view text) override;
  std::string ChangeCase(std::string_view text, bool upper) override;
  // Returns -1, 0 or 1 as a sorts before, with or after b; a failed comparison also gives -1.
  int CompareText(std::string_view a, std::string_view b, bool ignore_case) override;
  // CompareStringW and LCMapStringW (LCMAP_UPPERCASE) of the user's default locale.
  int CompareUtf16(std::u16string_view a, std::u16string_view b, bool upper_cased) override;
  std::u16string UpperCaseUtf16(std::u16string_view text) override;
};

}  // namespace platform
