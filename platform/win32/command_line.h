#pragma once

#include <string>
#include <vector>

namespace platform {

// The process's command-line arguments after the program's name, as UTF-8, in order.
std::vector<std::string> CommandLineArguments();

}  // namespace platform
