/*
 * Answers locale queries from values a test sets, so text and date results don't depend on the
 * machine's settings. Conversions for code pages 0 and 1252 meet in one 32-entry table:
 * AnsiToUtf16 indexes it, and Utf16ToCodePage searches it backwards. Utf16ToAnsi builds on
 * Utf16ToCodePage, and CompareText folds through ChangeCase before comparing bytes. UTF-16
 * comparison is handed to the fake collation instead, so the two comparisons can order the same
 * words differently.
 */
#include "platform/fake/fake_locale.h"

#include <cstdio>

namespace platform {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five it leaves undefined keep their value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::optional<std::string> FakeLocale::LanguageIdText(Scope scope, bool default_language) {
  if (scope == Scope::kUserDefault) return default_language ? user_default_language : user_language;
  return default_language ? system_default_language : system_language;
}

std::optional<std::string> FakeLocale::EnglishLanguageName(uint32_t lcid) {
  auto it = english_language_names.find(lcid);
  if (it == english_language_names.end()) return std::nullopt;
  return it->second;
}

std::string FakeLocale::ShortDate(const LocalTime& time) {
  ++date_time_formats;
  char text[40];
  // The pattern is fixed here and doesn't follow `formats`: 5 March 2024 gives "3/5/2024".
  std::snprintf(text, sizeof text, "%d/%d/%04d", time.month, time.day, time.year);
  return text;
}

std::string FakeLocale::LongTime(const LocalTime& time) {
  ++date_time_formats;
  char text[40];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", time.hour, time.minute, time.second);
  return text;
}

std::u16string FakeLocale::AnsiToUtf16(std::string_view text) {
  std::u16string wide;
  wide.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    // Byte 0x85 takes entry 5, U+2026, while 0xE9 lies outside the table's range and becomes
    // U+00E9 unchanged.
    wide.push_back(byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t{byte});
  }
  return wide;
}

std::u16string FakeLocale::CodePageToUtf16(std::string_view text, uint32_t code_page) {
  // An empty result also comes from empty text, so this direction can't tell the two apart;
  // Utf16ToCodePage returns nullopt instead.
  if (missing_code_pages.contains(code_page)) return std::u16string();
  if (code_page == 0 || code_page == 1252) return AnsiToUtf16(text);
  std::u16string wide;
  for (char c : text) wide.push_back(static_cast<unsigned char>(c));
  return wide;
}

std::optional<std::string> FakeLocale::Utf16ToCodePage(std::u16string_view text,
                                                       uint32_t code_page) {
  if (missing_code_pages.contains(code_page)) return std::nullopt;
  const bool windows_1252 = code_page == 0 || code_page == 1252;
  std::string bytes;
  for (char16_t unit : text) {
    std::optional<char> byte;
    // For Windows-1252 the units 0x80 to 0x9F must go through the table: U+0081 is found there,
    // but U+0080 is not and fails. Latin-1 takes both directly.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF) || (!windows_1252 && unit <= 0xFF)) {
      byte = static_cast<char>(unit);
    } else if (windows_1252) {
      for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == unit) byte = static_cast<char>(0x80 + i);
      }
    }
    // One unit without a byte fails the whole text, and the bytes gathered so far are dropped.
    if (!byte) return std::nullopt;
    bytes += *byte;
  }
  return bytes;
}

std::string FakeLocale::Utf16ToAnsi(std::u16string_view text) {
  std::string bytes;
  for (char16_t unit : text) {
    const auto byte = Utf16ToCodePage(std::u16string_view(&unit, 1), 1252);
    bytes += byte ? *byte : std::string("?");
  }
  return bytes;
}

std::string FakeLocale::ChangeCase(std::string_view text, bool upper) {
  std::string out(text);
  for (char& c : out) {
    // Unsigned, because a plain char may be negative from 0x80 up and would then miss the accented
    // ranges.
    const auto byte = static_cast<unsigned char>(c);
    // Lower-case letters lie 32 above their capitals: a-z, and à-þ but for ÷.
    const bool lower =
        (byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte != 0xF7 && byte != 0xFF);
    const bool capital =
        (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7);
    // é (0xE9) becomes É (0xC9). ÿ (0xFF) is left out above because subtracting 32 would give ß
    // (0xDF).
    if (upper && lower) c = static_cast<char>(byte - 32);
    if (!upper && capital) c = static_cast<char>(byte + 32);
  }
  return out;
}

int FakeLocale::CompareText(std::string_view a, std::string_view b, bool ignore_case) {
  const std::string left = ignore_case ? ChangeCase(a, true) : std::string(a);
  const std::string right = ignore_case ? ChangeCase(b, true) : std::string(b);
  const int order = left.compare(right);
  // Reduces the result to -1, 0 or 1, since compare promises no more than a sign. Folding to
  // capitals affects order too: "_" sorts before "a" with case, but after it without.
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int FakeLocale::CompareUtf16(std::u16string_view a, std::u16string_view b, bool upper_cased) {
  if (!upper_cased) return CompareInFakeCollation(a, b, collation);
  return CompareInFakeCollation(FakeUpperCase(a), FakeUpperCase(b), collation);
}

}  // namespace platform
