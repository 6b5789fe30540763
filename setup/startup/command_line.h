#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qex {

// The switches of the setup program's command line.
struct CommandLineSwitches {
  // /s or /qn.
  bool Silent = false;
  // /update or /updatesetup: no start-up forms.
  bool Update = false;
  // Values of /g=, /m=, /l= (or -l=) and /p= (or -p=), lower-cased.
  std::string GroupPolicyPath;
  std::string PackagePath;
  std::string DebugLogName;
  std::string FolderOverride;
  // NAME=VALUE arguments: upper-cased name line, value line, ...
  std::vector<std::string> Properties;
};

// The raw command line without the program name: a leading quoted program loses everything up
// to its closing quote and the character after it, an unquoted one everything up to its first
// blank; a line with neither gives empty text.
std::string CommandLineWithoutProgram(std::string_view command_line);

// Reads the arguments after the program (arguments 1 to ParamCount). A switch is an argument
// that starts with "/" or "-"; one that starts with neither and holds "=" is a property, whatever
// else it holds. The first switch beginning with "/g=", "/m=", "/l=" or "-l=", "/p=" or "-p="
// gives that value (the switch less its first three characters, lower-cased).
CommandLineSwitches ParseCommandLineSwitches(const std::vector<std::string>& arguments);

}  // namespace qex
