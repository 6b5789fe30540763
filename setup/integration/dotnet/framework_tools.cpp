/*
 * Runs a .NET Framework tool hidden, trying the version folders in turn until one run ends with 0.
 */
#include "setup/integration/dotnet/framework_tools.h"

#include "platform/program_launcher.h"
#include "setup/text/path_texts.h"

namespace qex {

std::string FrameworkToolFolder(platform::ShellFolders& shell_folders, const std::string& version) {
  return AddBackslash(shell_folders.WindowsFolder()) + "Microsoft.NET\\Framework\\" + version +
         "\\";
}

int32_t RunToolHidden(platform::ProgramLauncher& launcher, const std::string& program,
                      const std::string& parameters, const std::string& folder) {
  return launcher.ShellExecuteWait(program, parameters, folder, false, true, [] { return true; });
}

int32_t RunFrameworkTool(const platform::Platform& seams, const std::string& tool_name,
                         const std::string& parameters, const std::string& folder) {
  // Overwritten by the first run, as the version list is not empty.
  int32_t exit_code = platform::kLaunchFailed;
  for (const char* version : kFrameworkToolVersions) {
    // `folder` is only the working folder; the program itself is taken from the version folder.
    exit_code = RunToolHidden(*seams.program_launcher,
                              FrameworkToolFolder(*seams.shell_folders, version) + tool_name,
                              parameters, folder);
    // A tool that ran and failed also leads to the next version, so the same parameters may be run
    // up to three times.
    if (exit_code == 0) break;
  }
  return exit_code;
}

}  // namespace qex
