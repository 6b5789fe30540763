// A stand-in for a framework tool, started under any name.
//
// Appends to the file named by the environment variable QEX_FRAMEWORK_TOOL_LOG one line
// "<its own path>|<its arguments>|<its current folder>", the arguments being its command line
// after its own (quoted or bare) program name and the blank that follows it; then ends with the
// exit code written in the file "<its own path>.exit" (0 when there is none).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* Arguments(const char* command_line) {
  const char* rest = command_line;
  if (*rest == '"') {
    rest = std::strchr(rest + 1, '"');
    rest = rest == nullptr ? command_line + std::strlen(command_line) : rest + 1;
  } else {
    while (*rest != '\0' && *rest != ' ') ++rest;
  }
  return *rest == ' ' ? rest + 1 : rest;
}

int ChosenExitCode(const char* program) {
  char path[MAX_PATH + 8];
  std::snprintf(path, sizeof path, "%s.exit", program);
  int exit_code = 0;
  if (FILE* file = std::fopen(path, "r")) {
    if (std::fscanf(file, "%d", &exit_code) != 1) exit_code = 0;
    std::fclose(file);
  }
  return exit_code;
}

}  // namespace

int main() {
  char program[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, folder);
  char log[MAX_PATH] = "";
  if (GetEnvironmentVariableA("QEX_FRAMEWORK_TOOL_LOG", log, sizeof log) != 0) {
    if (FILE* file = std::fopen(log, "a")) {
      std::fprintf(file, "%s|%s|%s\n", program, Arguments(GetCommandLineA()), folder);
      std::fclose(file);
    }
  }
  return ChosenExitCode(program);
}
