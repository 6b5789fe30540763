/*
 * Small wrappers for process rights, ending another process and reading the modifier keys. The
 * process functions ask for the Windows family first and use the process service on Windows NT
 * alone.
 */
#include "setup/system/process_control.h"

namespace qex {
namespace {

constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int kVkMenu = 18;

}  // namespace

bool SetPrivilege(const platform::Platform& seams, const std::string& name, bool enable) {
  // Windows 9x has no privileges to hold, so there is nothing to switch and the call counts as a
  // success.
  if (!seams.system_info->IsWindowsNT()) return true;
  return seams.processes->SetPrivilege(name, enable);
}

bool TerminateProcessRemote(const platform::Platform& seams, uint32_t process_id,
                            uint32_t exit_code) {
  // Unlike SetPrivilege this reports failure, since the process was not ended.
  if (!seams.system_info->IsWindowsNT()) return false;
  return seams.processes->ExitProcessRemote(process_id, exit_code, kRemoteExitWaitMs);
}

bool IsCtrlDown(platform::Ui& ui) { return ui.IsKeyDown(kVkControl); }
bool IsShiftDown(platform::Ui& ui) { return ui.IsKeyDown(kVkShift); }
bool IsAltDown(platform::Ui& ui) { return ui.IsKeyDown(kVkMenu); }

bool IsCtrlAltShiftDown(platform::Ui& ui) {
  return IsCtrlDown(ui) && IsAltDown(ui) && IsShiftDown(ui);
}

}  // namespace qex
