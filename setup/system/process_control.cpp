#include "setup/system/process_control.h"

namespace qex {
namespace {

constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int kVkMenu = 18;

}  // namespace

bool SetPrivilege(RunContext& ctx, const std::string& name, bool enable) {
  if (!ctx.seams.system_info->IsWindowsNT()) return true;
  return ctx.seams.processes->SetPrivilege(name, enable);
}

bool TerminateProcessRemote(RunContext& ctx, uint32_t process_id, uint32_t exit_code) {
  if (!ctx.seams.system_info->IsWindowsNT()) return false;
  return ctx.seams.processes->ExitProcessRemote(process_id, exit_code, kRemoteExitWaitMs);
}

bool IsCtrlDown(RunContext& ctx) { return ctx.seams.ui->IsKeyDown(kVkControl); }
bool IsShiftDown(RunContext& ctx) { return ctx.seams.ui->IsKeyDown(kVkShift); }
bool IsAltDown(RunContext& ctx) { return ctx.seams.ui->IsKeyDown(kVkMenu); }

bool IsCtrlAltShiftDown(RunContext& ctx) {
  return IsCtrlDown(ctx) && IsAltDown(ctx) && IsShiftDown(ctx);
}

}  // namespace qex
