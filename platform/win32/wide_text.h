#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace platform {

// Conversions at the wide-API boundary; ANSI means the system's ANSI code page.
std::wstring ToWide(std::string_view text, UINT code_page = CP_ACP);
std::string ToAnsi(std::wstring_view text);
std::string ToUtf8(std::wstring_view text);

inline std::wstring AsWide(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}
inline std::u16string AsUtf16(const std::wstring& text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace platform
