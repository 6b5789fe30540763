/*
 * Turns command-line text into settings, in two functions that do not call each other: one cuts
 * the program name off the raw line, the other sorts arguments that are already separated. The
 * sorting tests an argument against the whole-word switches first, then against the value
 * prefixes. An argument without a leading "/" or "-" can become a property.
 */
#include "setup/startup/command_line.h"

#include "setup/text/text.h"

namespace qex {
namespace {

bool IsSwitch(std::string_view argument) {
  return !argument.empty() && (argument[0] == '/' || argument[0] == '-');
}

bool IsSwitchWord(std::string_view argument, std::string_view word) {
  return IsSwitch(argument) && SameTextAscii(argument.substr(1), word);
}

// Takes the value of the first switch with one of the prefixes, once.
void TakeValue(const std::string& lower, std::initializer_list<std::string_view> prefixes,
               bool& taken, std::string& value) {
  // The flag, not an empty value, marks a switch as seen, so a bare "/g=" still blocks a later
  // "/g=x".
  if (taken) return;
  for (std::string_view prefix : prefixes) {
    if (lower.starts_with(prefix)) {
      // The fixed 3 holds because the prefixes passed in are three characters long; "/l=c:\a"
      // gives "c:\a".
      value = lower.substr(3);
      taken = true;
      return;
    }
  }
}

}  // namespace

std::string CommandLineWithoutProgram(std::string_view command_line) {
  if (!command_line.empty() && command_line[0] == '"') {
    size_t close = command_line.find('"', 1);
    if (close == std::string_view::npos) return std::string();
    // Steps over the quote and the blank after it. With nothing behind the quote this lies past
    // the end, where substr would throw, hence the size check.
    size_t start = close + 2;
    return start >= command_line.size() ? std::string() : std::string(command_line.substr(start));
  }
  size_t blank = command_line.find(' ');
  if (blank == std::string_view::npos) return std::string();
  return std::string(command_line.substr(blank + 1));
}

CommandLineSwitches ParseCommandLineSwitches(const std::vector<std::string>& arguments) {
  CommandLineSwitches switches;
  bool group_policy = false, package = false, log = false, folder = false;
  for (const std::string& argument : arguments) {
    if (IsSwitchWord(argument, "s") || IsSwitchWord(argument, "qn")) switches.Silent = true;
    if (IsSwitchWord(argument, "update") || IsSwitchWord(argument, "updatesetup")) {
      switches.Update = true;
    }
    if (IsSwitch(argument)) {
      std::string lower = AsciiLowerCase(argument);
      TakeValue(lower, {"/g="}, group_policy, switches.GroupPolicyPath);
      TakeValue(lower, {"/m="}, package, switches.PackagePath);
      TakeValue(lower, {"/l=", "-l="}, log, switches.DebugLogName);
      TakeValue(lower, {"/p=", "-p="}, folder, switches.FolderOverride);
      // Keeps "/x=1" out of the properties, although it holds "=".
      continue;
    }
    // The first "=" splits, so a value may contain more of them.
    size_t equals = argument.find('=');
    if (equals == std::string::npos) continue;
    switches.Properties.push_back(AsciiUpperCase(argument.substr(0, equals)));
    switches.Properties.push_back(argument.substr(equals + 1));
  }
  return switches;
}

}  // namespace qex
