#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "setup/engine/message_table.h"
#include "setup/engine/variable_manager.h"

namespace qex {

// The WOW64 redirection switch of one thread: the value saved by switching off and whether the
// switch without force turned redirection off.
struct Wow64RedirectionState {
  uintptr_t SavedValue = 0;
  bool SwitchedOff = false;
};

// What the taskbar button showed last, so that a recreated dialog can show it again.
struct TaskbarMemory {
  bool OverlayShown = false;
  bool Pause = false;
  bool AsError = false;
  bool Paused = false;
  std::string SavedProgressMode;
};

// The state of one setup run: what the engine keeps process-wide lives here, owned by the program
// entry (or by a test), together with the seams the core calls the platform through.
struct RunContext {
  explicit RunContext(platform::Platform seams) : seams(seams) {}
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  platform::Platform seams;

  // The script's variables: case-insensitive names, every read and write locked.
  TVariableManager VariableStore{false, true};
  // Set by /s or /qn; re-read from SILENT before each statement.
  bool SilentMode = false;
  // NAME=VALUE arguments of the command line: name line (upper-cased), value line, ...
  std::vector<std::string> CommandLineProperties;

  // Every fixed text the engine shows; English until a translation file replaces it.
  MessageTable Messages;
  // The window title's parts, refreshed from TITLE and QUIBLOGO before each statement (on the
  // main thread, while no worker runs).
  std::string ProductTitle;
  bool TitleFlag = false;
  // A worker thread runs; written and read on the main thread.
  bool WorkerActive = false;
  // The package's platform: "Win32" for a 32-bit package, else "x64" or "ia64".
  std::string PackagePlatform = "Win32";
  // View bits (0, KEY_WOW64_32KEY or KEY_WOW64_64KEY) added to every registry key the engine
  // opens; see setup/engine/registry_view.h.
  uint32_t RegistryViewFlag = 0;
  // The .NET Framework folders once found (see setup/actions/dot_net_folders.h): the install
  // root and the folder of each version choice; empty until found.
  std::string DotNetInstallRoot;
  std::array<std::string, 4> DotNetFrameworkDirs;

  // The debug log (see setup/actions/debug_log.h): its file, empty for none, and whether the next
  // write is the run's first. Workers and the main thread write it: both fields are guarded by
  // DebugLogLock.
  std::mutex DebugLogLock;
  std::string DebugLogPath;
  bool DebugLogFirstWrite = true;

  // The window of the dialog shown; 0 for none.
  platform::WindowHandle DialogWindowHandle = 0;
  // The redirection switch of each thread that used it, guarded by Wow64Lock.
  std::mutex Wow64Lock;
  std::map<std::thread::id, Wow64RedirectionState> Wow64Redirection;
  TaskbarMemory Taskbar;
};

}  // namespace qex
