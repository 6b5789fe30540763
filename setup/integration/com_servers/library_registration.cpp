#include "setup/integration/com_servers/library_registration.h"

#include <cstdint>
#include <string>

#include "platform/program_launcher.h"
#include "setup/debug_log/debug_log.h"
#include "setup/system/current_folder_scope.h"
#include "setup/system/executable_files.h"
#include "setup/system/registry_view.h"
#include "setup/text/exceptions.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"

namespace qex {

bool RegisterExeServer(RunContext& ctx, const std::string& file, bool register_it) {
  const std::string command = "\"" + file + "\"" + (register_it ? " /regserver" : " /unregserver");
  if (!ctx.seams.processes->StartDetached(command)) {
    throw Exception("Cannot start " + command);
  }
  return true;
}

bool RegisterWithSystemServer(RunContext& ctx, const std::string& file, bool register_it,
                              bool library_is_64_bit, const std::function<bool()>& keep_waiting,
                              std::string& error_text) {
  std::string folder =
      library_is_64_bit ? std::string() : ctx.seams.system_info->SystemWow64Folder();
  if (folder.empty()) folder = ctx.seams.system_info->SystemFolder();
  const std::string server = AddBackslash(folder) + "regsvr32.exe";
  const std::string parameters = "\"" + file + "\"" + (register_it ? " /s" : " /u /s");
  const int32_t exit_code = ctx.seams.program_launcher->ShellExecuteWait(
      server, parameters, ExtractFilePath(file), false, true, keep_waiting);
  if (exit_code == 0) return true;
  error_text = "regsvr32 " + parameters + " ended with " + std::to_string(exit_code);
  return false;
}

bool RegisterLibrary(RunContext& ctx, const std::string& file, bool register_it) {
  const std::string extension = AsciiUpperCase(ExtensionWithoutDot(file));
  try {
    if (extension == "TLB") return ctx.seams.com_servers->RegisterTypeLibrary(file, register_it);
    if (extension == "EXE") {
      // A server finds its files beside itself. The other kinds get the file's folder from the
      // seam (in this process) or from regsvr32's start.
      const CurrentFolderScope folder(*ctx.seams.program_launcher, ctx.Log, ExtractFilePath(file));
      return RegisterExeServer(ctx, file, register_it);
    }
    const bool library_is_64_bit = Is64BitExecutable(*ctx.seams.file_system, ctx.Log, file);
    const bool process_is_64_bit = Is64BitExecutable(*ctx.seams.file_system, ctx.Log,
                                                     ctx.seams.processes->ModuleFileName(nullptr));
    const bool windows_is_64_bit = process_is_64_bit || IsWow64(ctx);
    if (windows_is_64_bit && library_is_64_bit != process_is_64_bit) {
      std::string error_text;
      if (RegisterWithSystemServer(
              ctx, file, register_it, library_is_64_bit, [] { return true; }, error_text)) {
        return true;
      }
      ctx.Log.Write("Register Library: " + error_text);
      return false;
    }
    return ctx.seams.com_servers->CallServerRegistration(file, register_it);
  } catch (const Exception& error) {
    ctx.Log.Write(std::string("Register Library: ") + error.what());
    return false;
  }
}

}  // namespace qex
