// launch_target <exit code> [<milliseconds to run> [<report file>]]
//
// Writes to the report file (when named) how it was started: the show command it was given
// (or "none"), its current folder and the variable QEX_LAUNCH_TEST of its environment, one
// "name=value" a line; then runs for the given time and ends with the exit code.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int exit_code = std::atoi(argv[1]);
  const DWORD run_ms = argc > 2 ? static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)) : 0;
  if (argc > 3) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, folder);
    char value[256] = "";
    if (GetEnvironmentVariableA("QEX_LAUNCH_TEST", value, sizeof value) == 0) {
      std::snprintf(value, sizeof value, "(none)");
    }
    // Written to a temporary name and renamed, so a reader never sees half a report.
    char temporary[MAX_PATH + 8];
    std::snprintf(temporary, sizeof temporary, "%s.tmp", argv[3]);
    if (FILE* report = std::fopen(temporary, "w")) {
      if (startup.dwFlags & STARTF_USESHOWWINDOW) {
        std::fprintf(report, "show=%u\n", static_cast<unsigned>(startup.wShowWindow));
      } else {
        std::fprintf(report, "show=none\n");
      }
      std::fprintf(report, "folder=%s\nenvironment=%s\n", folder, value);
      std::fclose(report);
      MoveFileExA(temporary, argv[3], MOVEFILE_REPLACE_EXISTING);
    }
  }
  Sleep(run_ms);
  return exit_code;
}
