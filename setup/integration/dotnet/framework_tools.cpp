#include "setup/integration/dotnet/framework_tools.h"

#include "platform/program_launcher.h"
#include "setup/text/path_texts.h"

namespace qex {

std::string FrameworkToolFolder(RunContext& ctx, const std::string& version) {
  return AddBackslash(ctx.seams.shell_folders->WindowsFolder()) + "Microsoft.NET\\Framework\\" +
         version + "\\";
}

int32_t RunToolHidden(RunContext& ctx, const std::string& program, const std::string& parameters,
                      const std::string& folder) {
  return ctx.seams.program_launcher->ShellExecuteWait(program, parameters, folder, false, true,
                                                      [] { return true; });
}

int32_t RunFrameworkTool(RunContext& ctx, const std::string& tool_name,
                         const std::string& parameters, const std::string& folder) {
  int32_t exit_code = platform::kLaunchFailed;
  for (const char* version : kFrameworkToolVersions) {
    exit_code =
        RunToolHidden(ctx, FrameworkToolFolder(ctx, version) + tool_name, parameters, folder);
    if (exit_code == 0) break;
  }
  return exit_code;
}

}  // namespace qex
