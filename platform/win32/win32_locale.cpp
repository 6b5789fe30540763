/*
 * Answers questions about the user's and the system's locale, formats dates and times, converts
 * between UTF-16, ANSI and other code pages, and compares and upper-cases texts. The class keeps
 * no state: its methods go to Windows calls, partly through small helpers that turn a filled
 * buffer into a string. wchar_t and char16_t are both 16 bits wide on Windows, so UTF-16 views
 * reach the W functions by a pointer cast, without a copy. Depending on the method, a failure
 * shows as nullopt, as an empty or unchanged text, or as an order.
 */
#include "platform/win32/win32_locale.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "platform/win32/buffer_text.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// The buffer the engine gives locale queries.
constexpr int kLocaleInfoChars = 260;

// GetLocaleInfoA returns a count that includes the terminating null, and 0 on failure. So nullopt
// means that the system refused the locale or the type, or that the value did not fit the buffer.
std::optional<std::string> LocaleInfo(LCID lcid, LCTYPE type) {
  char buffer[kLocaleInfoChars];
  int length = GetLocaleInfoA(lcid, type, buffer, kLocaleInfoChars);
  if (length <= 0) return std::nullopt;
  return BufferText(buffer, static_cast<size_t>(length), sizeof buffer);
}

// A value of the user's locale in UTF-8; empty when the system does not tell it.
std::string UserLocaleText(LCTYPE type) {
  wchar_t buffer[kLocaleInfoChars];
  // The W call keeps signs that the ANSI code page lacks, so they survive into the UTF-8 text.
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, kLocaleInfoChars);
  if (length <= 0) return std::string();
  return ToUtf8(BufferText(buffer, static_cast<size_t>(length), kLocaleInfoChars));
}

// wDayOfWeek stays 0, since the formatting calls work out the weekday from the date. Ranges are
// not checked here: a month of 13 makes GetDateFormatA fail, and ShortDate then returns an empty
// text.
SYSTEMTIME ToSystemTime(const LocalTime& time) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(time.year);
  st.wMonth = static_cast<WORD>(time.month);
  st.wDay = static_cast<WORD>(time.day);
  st.wHour = static_cast<WORD>(time.hour);
  st.wMinute = static_cast<WORD>(time.minute);
  st.wSecond = static_cast<WORD>(time.second);
  st.wMilliseconds = static_cast<WORD>(time.millisecond);
  return st;
}

// Runs a GetDateFormatA-shaped call twice: once for the length, once for the text.
template <typename Format>
std::string Formatted(Format format) {
  // A null buffer of size 0 asks for the size needed, terminating null included: "7/14/2026" needs
  // 10, so the string is made 10 characters long before the second call fills it.
  int length = format(nullptr, 0);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length), '\0');
  length = format(text.data(), length);
  if (length <= 0) return std::string();
  return BufferText(text.data(), static_cast<size_t>(length), text.size());
}

}  // namespace

// The text is the language identifier in hexadecimal digits, such as "0409" for US English.
std::optional<std::string> Win32Locale::LanguageIdText(Scope scope, bool default_language) {
  LCID lcid = scope == Scope::kUserDefault ? LOCALE_USER_DEFAULT : LOCALE_SYSTEM_DEFAULT;
  return LocaleInfo(lcid, default_language ? LOCALE_IDEFAULTLANGUAGE : LOCALE_ILANGUAGE);
}

std::optional<std::string> Win32Locale::EnglishLanguageName(uint32_t lcid) {
  return LocaleInfo(lcid, LOCALE_SENGLANGUAGE);
}

std::string Win32Locale::ShortDate(const LocalTime& time) {
  SYSTEMTIME st = ToSystemTime(time);
  return Formatted([&st](char* buffer, int size) {
    return GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer, size);
  });
}

std::string Win32Locale::LongTime(const LocalTime& time) {
  SYSTEMTIME st = ToSystemTime(time);
  return Formatted([&st](char* buffer, int size) {
    // Flags 0 and no picture of its own select the user's full time format, seconds included.
    return GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, buffer, size);
  });
}

LocaleFormats Win32Locale::UserFormats() {
  LocaleFormats formats;
  formats.decimal_separator = UserLocaleText(LOCALE_SDECIMAL);
  formats.short_date = UserLocaleText(LOCALE_SSHORTDATE);
  formats.long_time = UserLocaleText(LOCALE_STIMEFORMAT);
  const std::string order = UserLocaleText(LOCALE_IDATE);
  // Only a single digit from 0 to 2 is taken, so "1" becomes 1 (day, month, year). For anything
  // else date_order keeps the value LocaleFormats starts with.
  if (order.size() == 1 && order[0] >= '0' && order[0] <= '2') formats.date_order = order[0] - '0';
  formats.date_separator = UserLocaleText(LOCALE_SDATE);
  formats.time_separator = UserLocaleText(LOCALE_STIME);
  formats.am_designator = UserLocaleText(LOCALE_S1159);
  formats.pm_designator = UserLocaleText(LOCALE_S2359);
  return formats;
}

std::u16string Win32Locale::AnsiToUtf16(std::string_view text) { return AsUtf16(ToWide(text)); }

std::u16string Win32Locale::CodePageToUtf16(std::string_view text, uint32_t code_page) {
  return AsUtf16(ToWide(text, code_page));
}

// Converts exactly or not at all. The first attempt lets Windows report replaced characters; code
// pages that refuse that question are converted plainly and checked by reading the bytes back.
std::optional<std::string> Win32Locale::Utf16ToCodePage(std::u16string_view text,
                                                        uint32_t code_page) {
  // WideCharToMultiByte treats a length of 0 as an error, so the empty text is answered before the
  // call.
  if (text.empty()) return std::string();
  if (text.size() > INT_MAX) return std::nullopt;
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int size = static_cast<int>(text.size());
  BOOL defaulted = FALSE;
  // This pass has no buffer and yields both the byte count and the defaulted flag.
  // WC_NO_BEST_FIT_CHARS makes a near match, such as a plain A for an A with a bar, count as a
  // replaced character.
  int length = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide, size, nullptr, 0, nullptr,
                                   &defaulted);
  if (length > 0) {
    if (defaulted) return std::nullopt;
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide, size, bytes.data(), length, nullptr,
                        nullptr);
    return bytes;
  }
  // These two errors say that the code page accepts no such flag or no question about replaced
  // characters; UTF-8 is one of those. Any other error is final.
  if (GetLastError() != ERROR_INVALID_FLAGS && GetLastError() != ERROR_INVALID_PARAMETER) {
    return std::nullopt;
  }
  // Code pages that take no flags (the ISO-2022 family, ...): the text must read back unchanged.
  length = WideCharToMultiByte(code_page, 0, wide, size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(code_page, 0, wide, size, bytes.data(), length, nullptr, nullptr);
  // A replaced character goes unreported in this attempt, but it reads back as a different one, so
  // the comparison with the input finds it.
  if (AsUtf16(ToWide(bytes, code_page)) != text) return std::nullopt;
  return bytes;
}

std::string Win32Locale::Utf16ToAnsi(std::u16string_view text) {
  return ToAnsi(std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size()));
}

std::string Win32Locale::ChangeCase(std::string_view text, bool upper) {
  std::string out(text);
  if (out.empty()) return out;
  const auto length = static_cast<DWORD>(out.size());
  if (upper) {
    // The Buff forms work in place on the copy and take a length, so a null inside the text does
    // not end the change early.
    CharUpperBuffA(out.data(), length);
  } else {
    CharLowerBuffA(out.data(), length);
  }
  return out;
}

int Win32Locale::CompareText(std::string_view a, std::string_view b, bool ignore_case) {
  const DWORD flags = ignore_case ? NORM_IGNORECASE : 0;
  int result = 0;
  // GetVersion sets its high bit on the Windows 95 line, which makes the value negative as a LONG.
  // CompareStringW does not work there, so that line compares the ANSI bytes directly.
  if (static_cast<LONG>(GetVersion()) >= 0) {
    const std::wstring left = ToWide(a);
    const std::wstring right = ToWide(b);
    result = CompareStringW(LOCALE_USER_DEFAULT, flags, left.data(), static_cast<int>(left.size()),
                            right.data(), static_cast<int>(right.size()));
  } else {
    result = CompareStringA(LOCALE_USER_DEFAULT, flags, a.data(), static_cast<int>(a.size()),
                            b.data(), static_cast<int>(b.size()));
  }
  // CSTR_LESS_THAN 1, CSTR_EQUAL 2, CSTR_GREATER_THAN 3; 0 on failure counts as less.
  return result == 0 ? -1 : result - 2;
}

std::u16string Win32Locale::UpperCaseUtf16(std::u16string_view text) {
  // A text too long for an int comes back unchanged, as does one that Windows fails to measure
  // below.
  if (text.empty() || text.size() > INT_MAX) return std::u16string(text);
  const auto* units = reinterpret_cast<const wchar_t*>(text.data());
  const int size = static_cast<int>(text.size());
  const int length = LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, units, size, nullptr, 0);
  if (length <= 0) return std::u16string(text);
  std::u16string upper(static_cast<size_t>(length), u'\0');
  LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, units, size,
               reinterpret_cast<wchar_t*>(upper.data()), length);
  return upper;
}

int Win32Locale::CompareUtf16(std::u16string_view a, std::u16string_view b, bool upper_cased) {
  // Both upper-cased copies go through this same method, and the false passed on ends the
  // recursion after one step.
  if (upper_cased) return CompareUtf16(UpperCaseUtf16(a), UpperCaseUtf16(b), false);
  // Equal units need no system call, which also settles two empty texts. Unequal units can still
  // give 0 below, where the locale's order treats them as the same.
  if (a == b) return 0;
  // A text longer than CompareStringW takes is compared by its first INT_MAX units.
  const auto length = [](std::u16string_view text) {
    return static_cast<int>(std::min<size_t>(text.size(), INT_MAX));
  };
  const int result =
      CompareStringW(LOCALE_USER_DEFAULT, 0, reinterpret_cast<const wchar_t*>(a.data()), length(a),
                     reinterpret_cast<const wchar_t*>(b.data()), length(b));
  // CSTR_LESS_THAN 1, CSTR_EQUAL 2, CSTR_GREATER_THAN 3; 0 only for arguments it refuses, and
  // then the units decide, so that the order stays one order.
  if (result == 0) return a < b ? -1 : 1;
  return result - 2;
}

}  // namespace platform
