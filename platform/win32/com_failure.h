/*
 * Turns a failed COM call's HRESULT into one line of error text that carries the code even when
 * the system has no message for it.
 */
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/buffer_text.h"

namespace platform {

// "<step> failed: <system text> (0x<result>)", for a COM call that failed.
inline std::string ComStepFailure(const std::string& step, HRESULT result) {
  char* buffer = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = BufferText(buffer, length, length);
  // FormatMessageA allocates this buffer itself; it stays null when there is no message.
  if (buffer != nullptr) LocalFree(buffer);
  // System messages usually end in a line break, which would separate the text from its code.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return step + " failed: " + (text.empty() ? "" : text + " ") + "(" + code + ")";
}

}  // namespace platform
