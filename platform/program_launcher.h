#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The exit code a process reports while it still runs (STILL_ACTIVE).
inline constexpr int32_t kStillActive = 259;

// Results of the launches that are no exit code of the started program.
inline constexpr int32_t kLaunchFailed = -1;
inline constexpr int32_t kOpenShellProcessFailed = -7;
inline constexpr int32_t kOpenShellTokenFailed = -8;
inline constexpr int32_t kDuplicateTokenFailed = -9;
inline constexpr int32_t kRemovePrivilegesFailed = -10;
inline constexpr int32_t kCreateProcessFailed = -11;
inline constexpr int32_t kTokenLaunchMissing = 0;

// Show codes of the launches: 0 normal, 1 hidden, 2 maximized, 3 minimized, 4 minimized without
// activation.
inline constexpr int kShowNormal = 0;
inline constexpr int kShowHidden = 1;

// The window's show command (SW_*) of a show code; `otherwise` for a code outside 0-4.
constexpr int ShowCommandOf(int show_code, int otherwise) {
  switch (show_code) {
    case 0:
      return 5;  // SW_SHOW
    case 1:
      return 0;  // SW_HIDE
    case 2:
      return 3;  // SW_MAXIMIZE
    case 3:
      return 2;  // SW_SHOWMINIMIZED
    case 4:
      return 7;  // SW_SHOWMINNOACTIVE
    default:
      return otherwise;
  }
}

// Asked between the steps of a wait for a started program: false ends the wait early (the
// program keeps running; its handle is let go).
using KeepWaiting = std::function<bool()>;

// Starting other programs. Each launch answers the started program's exit code (kStillActive
// when it still runs: not waited for, or the wait was ended early) or one of the failure results
// above. The started program's working folder is this process's current folder. Paths, texts and
// the environment block are ANSI.
class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;

  // Opens `file` through the shell (verb "open", then the default verb) with `parameters` and
  // `folder` as working folder, shown or hidden; with `wait` waits for it to end. kLaunchFailed
  // when the shell starts nothing; 0 when the shell handed the file to a program already running.
  virtual int32_t ShellExecuteWait(const std::string& file, const std::string& parameters,
                                   const std::string& folder, bool show, bool wait,
                                   const KeepWaiting& keep_waiting) = 0;
  // Starts the command line as the desktop user when this process runs elevated and the shell
  // does not (with the shell's token, stripped of administrative privileges); otherwise as
  // RunAsUser without a user.
  virtual int32_t RunAsDesktopUser(const std::string& command_line,
                                   const std::string& environment_block, bool wait, int show_code,
                                   const KeepWaiting& keep_waiting) = 0;
  // Starts the command line under the user's logon (with profile) when a user is given, else
  // as this process's user. `environment_block`: "NAME=value" entries each ended by NUL, then a
  // further NUL; empty for this process's environment.
  virtual int32_t RunAsUser(const std::string& domain, const std::string& user,
                            const std::string& password, const std::string& command_line,
                            const std::string& environment_block, bool wait, int show_code,
                            const KeepWaiting& keep_waiting) = 0;

  // The process's current folder, which started programs inherit.
  virtual std::string CurrentFolder() = 0;
  virtual bool SetCurrentFolder(const std::string& folder) = 0;
};

}  // namespace platform
