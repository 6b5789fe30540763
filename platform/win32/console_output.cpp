/*
 * Writes text to standard output by one of two routes, depending on whether the handle is a
 * console.
 */
#include "platform/win32/console_output.h"

#include <windows.h>

#include <climits>
#include <string>

#include "platform/win32/wide_text.h"

namespace platform {

bool WriteStandardOutput(std::string_view utf8) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  // The write calls take 32-bit counts, so oversized text is refused before the casts below could
  // cut its length.
  if (output == nullptr || output == INVALID_HANDLE_VALUE || utf8.size() > INT_MAX) return false;
  DWORD mode = 0;
  // This succeeds only for a console handle; redirected output goes on to WriteFile.
  if (GetConsoleMode(output, &mode)) {
    const std::wstring wide = ToWide(utf8, CP_UTF8);
    DWORD written = 0;
    return WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) !=
               0 &&
           written == wide.size();
  }
  DWORD written = 0;
  return WriteFile(output, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) != 0 &&
         written == utf8.size();
}

}  // namespace platform
