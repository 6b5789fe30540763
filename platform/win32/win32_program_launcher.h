#pragma once

#include "platform/program_launcher.h"

namespace platform {

// Launches through ShellExecuteExA, CreateProcessA, CreateProcessWithLogonW and (from an elevated
// process) CreateProcessWithTokenW with the desktop shell's token. Waits pump the calling
// thread's messages between steps of one second.
class Win32ProgramLauncher : public ProgramLauncher {
 public:
  int32_t ShellExecuteWait(const std::string& file, const std::string& parameters,
                           const std::string& folder, bool show, bool wait,
                           const KeepWaiting& keep_waiting) override;
  int32_t RunAsDesktopUser(const std::string& command_line, const std::string& environment_block,
                           bool wait, int show_code, const KeepWaiting& keep_waiting) override;
  int32_t RunAsUser(const std::string& domain, const std::string& user, const std::string& password,
                    const std::string& command_line, const std::string& environment_block,
                    bool wait, int show_code, const KeepWaiting& keep_waiting) override;
  std::string CurrentFolder() override;
  bool SetCurrentFolder(const std::string& folder) override;
};

}  // namespace platform
