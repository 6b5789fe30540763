/*
 * Converts whole strings between UTF-16 and UTF-8, calling the system twice: once for the size,
 * once to fill the result.
 */
#pragma once

#include <windows.h>

#include <string>

namespace qex::test_com {

// UTF-8 and UTF-16 texts of the test servers' state files.
inline std::string Utf8(const std::wstring& text) {
  // The explicit length keeps a terminator out of the count. One UTF-16 unit can need several
  // bytes: "é" gives 2. Empty text gives size 0 and an empty result.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string result(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), result.data(), size,
                      nullptr, nullptr);
  return result;
}

inline std::wstring Wide(const std::string& text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), result.data(), size);
  return result;
}

}  // namespace qex::test_com
