#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/ui.h"

namespace qex {

// How long TerminateProcessRemote waits for the process to end.
inline constexpr uint32_t kRemoteExitWaitMs = 3141;

// Enables or disables a privilege of the process token. Windows 9x has none: always true.
bool SetPrivilege(const platform::Platform& seams, const std::string& name, bool enable);
// Ends another process by making it call ExitProcess(exit_code) (NT family only). True when the
// process ended within kRemoteExitWaitMs. The caller enables SeDebugPrivilege first.
bool TerminateProcessRemote(const platform::Platform& seams, uint32_t process_id,
                            uint32_t exit_code);

// Keys held down now.
bool IsCtrlDown(platform::Ui& ui);
bool IsShiftDown(platform::Ui& ui);
bool IsAltDown(platform::Ui& ui);
bool IsCtrlAltShiftDown(platform::Ui& ui);

}  // namespace qex
