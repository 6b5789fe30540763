#pragma once

#include "platform/processes.h"

namespace platform {

class Win32Processes : public Processes {
 public:
  std::string ModuleFileName(ModuleHandle module) override;
  std::u16string ModuleFileNameWide(ModuleHandle module) override;
  std::string CommandLine() override;
  bool SetPrivilege(const std::string& name, bool enable) override;
  // The thread starts at ExitProcess of kernel32, which lies at the same address in every
  // process of the same bitness.
  bool ExitProcessRemote(uint32_t process_id, uint32_t exit_code, uint32_t wait_ms) override;
  // ToolHelp; a process is critical when IsProcessCritical (Windows 8.1 and later) says so.
  std::vector<ProcessEntry> RunningProcesses() override;
  uint32_t CurrentProcessId() override;
  bool StartDetached(const std::string& command_line) override;
  // ExitWindowsEx with EWX_REBOOT.
  bool RequestReboot() override;
};

}  // namespace platform
