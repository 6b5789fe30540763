#include "setup/native/actions/file_registration.h"

#include "setup/integration/com_servers/library_registration.h"
#include "setup/native/locked_files.h"
#include "setup/system/executable_files.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/exceptions.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"

namespace qex {
namespace {

bool IsProgram(const std::string& file) { return SameTextAscii(ExtensionWithoutDot(file), "EXE"); }

std::string SystemRegsvr32(platform::SystemInfo& info) {
  return AddBackslash(info.SystemFolder()) + "regsvr32.exe";
}

// The package platform of the file's bitness for the object's lifetime.
class PlatformOfFile {
 public:
  PlatformOfFile(TNativeThread& thread, const std::string& file)
      : thread_(thread), platform_(thread.ctx().Views.PackagePlatform) {
    thread_.SetPackagePlatform(
        Is64BitExecutable(*thread_.ctx().seams.file_system, thread_.ctx().Log, file) ? "x64"
                                                                                     : "Win32");
  }
  PlatformOfFile(const PlatformOfFile&) = delete;
  PlatformOfFile& operator=(const PlatformOfFile&) = delete;
  ~PlatformOfFile() { thread_.SetPackagePlatform(platform_); }

 private:
  TNativeThread& thread_;
  std::string platform_;
};

// One registration attempt; false with the error's text.
bool Register(TNativeThread& thread, const std::string& file, bool register_it,
              std::string& error_text) {
  RunContext& ctx = thread.ctx();
  if (IsProgram(file)) {
    try {
      return RegisterExeServer(*ctx.seams.processes, file, register_it);
    } catch (const Exception& error) {
      error_text = error.what();
      return false;
    }
  }
  // The action (or the undo of the entry) has redirection off already, except where its package
  // platform ("Win32") left it on: only then is it switched here.
  const bool switch_here = ctx.Views.PackagePlatform == "Win32";
  const PlatformOfFile platform(thread, file);
  if (switch_here) DisableWow64Redirection(ctx, true);
  const bool registered = RegisterWithSystemServer(
      ctx.seams, file, register_it, Is64BitExecutable(*ctx.seams.file_system, ctx.Log, file),
      [&thread] { return !thread.control().Terminated(); }, error_text);
  if (switch_here) RevertWow64Redirection(ctx, true);
  return registered;
}

}  // namespace

StepEnd RegisterNativeFile(TNativeThread& thread, const std::string& file, bool register_it) {
  return RetryStep(thread, [&](std::string& error_text) {
    return Register(thread, file, register_it, error_text);
  });
}

void RegisterNativeFileAtLogon(TNativeThread& thread, const std::string& written,
                               const std::string& target) {
  RunContext& ctx = thread.ctx();
  // The registration switches to the default registry view when done: the action's view is
  // put back.
  const uint32_t view_flag = ctx.Views.RegistryViewFlag;
  if (IsProgram(target)) {
    // A program registers itself ("/regserver").
    AddRunOnceRegistration(ctx, SystemRegsvr32(*ctx.seams.system_info), target);
  } else {
    const PlatformOfFile platform(thread, written);
    AddRunOnceRegistration(ctx, SystemRegsvr32(*ctx.seams.system_info), target);
  }
  ctx.Views.RegistryViewFlag = view_flag;
}

}  // namespace qex
