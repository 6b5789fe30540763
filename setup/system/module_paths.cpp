/*
 * Finds the path of a module and splits the command line into arguments. ParamStrSafe answers
 * index 0 from the module path and other indexes by calling NextArgument repeatedly, which
 * shortens a view of the command line from the front.
 */
#include "setup/system/module_paths.h"

#include <string_view>

namespace qex {
namespace {

constexpr uint32_t kParamStrBuffer = 261;

// Tabs and other control characters count as blanks. The cast keeps characters above 0x7F from
// turning negative and being taken for blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Takes one argument off the front of the command line: blanks and empty "" pairs before it are
// skipped, quotes inside it are dropped and let blanks belong to it.
std::string NextArgument(std::string_view& rest) {
  while (true) {
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    // An empty "" pair is not an argument of its own, so it takes up no index.
    if (rest.starts_with("\"\"")) {
      rest.remove_prefix(2);
    } else {
      break;
    }
  }
  std::string argument;
  while (!rest.empty() && !IsBlank(rest.front())) {
    if (rest.front() != '"') {
      argument.push_back(rest.front());
      rest.remove_prefix(1);
      continue;
    }
    rest.remove_prefix(1);
    // A quoted part runs to the next quote or, when that is missing, to the end of the line.
    while (!rest.empty() && rest.front() != '"') {
      argument.push_back(rest.front());
      rest.remove_prefix(1);
    }
    if (!rest.empty()) rest.remove_prefix(1);
  }
  return argument;
}

}  // namespace

uint32_t GetModuleFileNameSafe(const platform::Platform& seams, platform::ModuleHandle module,
                               std::string& buffer, uint32_t size) {
  platform::Processes& processes = *seams.processes;
  buffer = processes.ModuleFileName(module);
  // A Windows file name cannot contain '?', so one here is taken as a character the ANSI code page
  // could not hold. If no short path can be had, the ANSI path stays as it is.
  if (seams.system_info->IsWindowsNT() && buffer.find('?') != std::string::npos) {
    if (auto short_path = seams.file_system->ShortPathWide(processes.ModuleFileNameWide(module))) {
      buffer = *short_path;
    }
  }
  if (buffer.size() > size) {
    buffer.resize(size);
    return kErrorInsufficientBuffer;
  }
  return static_cast<uint32_t>(buffer.size());
}

std::string ParamStrSafe(const platform::Platform& seams, int index) {
  if (index == 0) {
    if (!seams.system_info->IsWindowsNT()) return seams.processes->ModuleFileName(nullptr);
    std::string path;
    GetModuleFileNameSafe(seams, nullptr, path, kParamStrBuffer);
    return path;
  }
  if (index < 0) return std::string();
  // Must stay alive as long as rest, which is a view into it.
  const std::string command_line = seams.processes->CommandLine();
  std::string_view rest = command_line;
  NextArgument(rest);  // the program as started
  std::string argument;
  for (int i = 0; i < index; ++i) {
    argument = NextArgument(rest);
    // An empty argument ends the count, so an index past the end gives an empty string.
    if (argument.empty()) break;
  }
  return argument;
}

}  // namespace qex
