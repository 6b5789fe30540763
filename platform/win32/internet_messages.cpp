/*
 * Looks an error code up in the message table of wininet.dll, then in the system's, and falls back
 * to the bare number when neither yields text.
 */
#include "platform/win32/internet_messages.h"

#include <cstdio>

#include "platform/win32/buffer_text.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

std::string MessageFrom(HMODULE module, DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD source = module != nullptr ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM;
  // With ALLOCATE_BUFFER the function stores a pointer to memory of its own, hence the cast and
  // the LocalFree. IGNORE_INSERTS leaves placeholders such as %1 as they are, since no arguments
  // are passed.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | source | FORMAT_MESSAGE_IGNORE_INSERTS,
                     module, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = BufferText(buffer, length, length);
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
    text.pop_back();
  }
  return ToAnsi(text);
}

}  // namespace

std::string InternetErrorText(DWORD code) {
  std::string text;
  // Finds the library only if the process has already loaded it, and adds no reference to release.
  if (HMODULE wininet = GetModuleHandleW(L"wininet.dll"); wininet != nullptr) {
    text = MessageFrom(wininet, code);
  }
  if (text.empty()) text = MessageFrom(nullptr, code);
  if (!text.empty()) return text;
  char number[32];
  if (code & 0x80000000u) {
    std::snprintf(number, sizeof(number), "error 0x%08lX", static_cast<unsigned long>(code));
  } else {
    std::snprintf(number, sizeof(number), "error %lu", static_cast<unsigned long>(code));
  }
  return number;
}

}  // namespace platform
