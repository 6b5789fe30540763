/*
 * Splits the process's wide command line by the system's own rules and converts the arguments to
 * UTF-8.
 */
#include "platform/win32/command_line.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace platform {

std::vector<std::string> CommandLineArguments() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return {};
  std::vector<std::string> texts;
  for (int i = 1; i < count; ++i) texts.push_back(ToUtf8(arguments[i]));
  // One block holds the array and its strings, so it is freed only after they are converted.
  LocalFree(arguments);
  return texts;
}

}  // namespace platform
