/*
 * Sends a COM library down one of four registration paths, by its extension and, for plain
 * libraries, by comparing its bitness with that of the running process. RegisterLibrary picks the
 * path and is where failures meet: RegisterExeServer throws, RegisterWithSystemServer hands back
 * an error text, and both end as a log line and false. Nothing is kept between calls; the system
 * is reached through the seams passed in.
 */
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

// True says only that the process started. How the server's own registration ended is not known
// here, because nothing waits for it.
bool RegisterExeServer(platform::Processes& processes, const std::string& file, bool register_it) {
  const std::string command = "\"" + file + "\"" + (register_it ? " /regserver" : " /unregserver");
  if (!processes.StartDetached(command)) {
    throw Exception("Cannot start " + command);
  }
  return true;
}

bool RegisterWithSystemServer(const platform::Platform& seams, const std::string& file,
                              bool register_it, bool library_is_64_bit,
                              const std::function<bool()>& keep_waiting, std::string& error_text) {
  std::string folder = library_is_64_bit ? std::string() : seams.system_info->SystemWow64Folder();
  // A 64-bit library gets here with an empty folder on purpose; a 32-bit one only when Windows
  // reports no SysWOW64 folder.
  if (folder.empty()) folder = seams.system_info->SystemFolder();
  const std::string server = AddBackslash(folder) + "regsvr32.exe";
  const std::string parameters = "\"" + file + "\"" + (register_it ? " /s" : " /u /s");
  const int32_t exit_code = seams.program_launcher->ShellExecuteWait(
      server, parameters, ExtractFilePath(file), false, true, keep_waiting);
  if (exit_code == 0) return true;
  error_text = "regsvr32 " + parameters + " ended with " + std::to_string(exit_code);
  return false;
}

bool RegisterLibrary(const platform::Platform& seams, DebugLog& log, const std::string& file,
                     bool register_it) {
  const std::string extension = AsciiUpperCase(ExtensionWithoutDot(file));
  try {
    if (extension == "TLB") return seams.com_servers->RegisterTypeLibrary(file, register_it);
    if (extension == "EXE") {
      // A server finds its files beside itself. The other kinds get the file's folder from the
      // seam (in this process) or from regsvr32's start.
      const CurrentFolderScope folder(*seams.program_launcher, log, ExtractFilePath(file));
      // `folder` still lives during this call, so the server starts in its own folder; leaving the
      // block, by return or by exception, brings the earlier folder back.
      return RegisterExeServer(*seams.processes, file, register_it);
    }
    const bool library_is_64_bit = Is64BitExecutable(*seams.file_system, log, file);
    const bool process_is_64_bit =
        Is64BitExecutable(*seams.file_system, log, seams.processes->ModuleFileName(nullptr));
    // A 64-bit process proves a 64-bit Windows, a 32-bit one has to ask. On 32-bit Windows a
    // 64-bit library therefore skips regsvr32 and takes the in-process call below.
    const bool windows_is_64_bit = process_is_64_bit || IsWow64(*seams.system_info);
    if (windows_is_64_bit && library_is_64_bit != process_is_64_bit) {
      std::string error_text;
      if (RegisterWithSystemServer(
              seams, file, register_it, library_is_64_bit, [] { return true; }, error_text)) {
        return true;
      }
      log.Write("Register Library: " + error_text);
      return false;
    }
    return seams.com_servers->CallServerRegistration(file, register_it);
  } catch (const Exception& error) {
    log.Write(std::string("Register Library: ") + error.what());
    return false;
  }
}

}  // namespace qex
