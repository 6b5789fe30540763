/*
 * Converts between narrow and wide text by asking Windows for the length first and then filling a
 * string of that size; empty, oversized or failing input gives an empty string.
 */
#include "platform/win32/wide_text.h"

#include <climits>

namespace platform {

std::wstring ToWide(std::string_view text, UINT code_page) {
  if (text.empty() || text.size() > INT_MAX) return std::wstring();
  // The explicit size means no terminator is needed or counted, and embedded nulls survive.
  int size = static_cast<int>(text.size());
  int length = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), length);
  return wide;
}

namespace {

// The last two arguments must stay null, as CP_UTF8 does not accept a default character.
std::string Narrow(std::wstring_view text, UINT code_page) {
  if (text.empty() || text.size() > INT_MAX) return std::string();
  int size = static_cast<int>(text.size());
  int length = WideCharToMultiByte(code_page, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(code_page, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

}  // namespace

std::string ToAnsi(std::wstring_view text) { return Narrow(text, CP_ACP); }

std::string ToUtf8(std::wstring_view text) { return Narrow(text, CP_UTF8); }

}  // namespace platform
