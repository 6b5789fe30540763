#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace qex {

// The .NET Framework's command-line tools as the .NET statements run them: from the 32-bit
// framework folders below the Windows folder (for every package platform), newest version first.

// The version folders tried, newest first.
inline constexpr const char* kFrameworkToolVersions[] = {"v4.0.30319", "v2.0.50727", "v1.1.4322"};

// The 32-bit framework folder of a version folder name, with a trailing backslash.
std::string FrameworkToolFolder(platform::ShellFolders& shell_folders, const std::string& version);

// Starts `program` through the shell, hidden, with `folder` as its working folder and waits for
// it: its exit code, or -1 when it cannot be started.
int32_t RunToolHidden(platform::ProgramLauncher& launcher, const std::string& program,
                      const std::string& parameters, const std::string& folder);

// Runs the tool `tool_name` of each version folder in turn, newest first, until one ends with
// exit code 0; the oldest version's code is taken as it comes. A tool that cannot be started
// counts as failed and the next version is tried.
int32_t RunFrameworkTool(const platform::Platform& seams, const std::string& tool_name,
                         const std::string& parameters, const std::string& folder);

}  // namespace qex
