#pragma once

#include <string>
#include <vector>

namespace framework {

// The console program's command line (the arguments after the program's name): the module
// libraries it loads, the arguments that name a ".zpk" file (in any case), and the others,
// which it leaves to its modules; each in the order given.
struct ProgramArguments {
  std::vector<std::string> modules;
  std::vector<std::string> others;
};

ProgramArguments SplitProgramArguments(const std::vector<std::string>& arguments);

}  // namespace framework
