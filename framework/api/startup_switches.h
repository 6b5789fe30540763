#pragma once

#include <string_view>

#include "platform/file_system.h"

namespace framework {

// The executable of the development environment in which the framework can run.
inline constexpr std::string_view kDevHostExecutable = "VQDEVHOST.EXE";

struct StartupSwitches {
  bool IsDevHost = false;
  bool ShowWarnings = false;
};

// IsDevHost: the program is the development environment. ShowWarnings: the marker file
// "test.interface.nil" lies in the folder above the program's folder, so that failed interface
// look-ups are shown in boxes. `program_path`: the running executable's full path (UTF-8), empty
// when it cannot be found.
StartupSwitches DetermineStartupSwitches(std::string_view program_path,
                                         platform::FileSystem& file_system);

}  // namespace framework
