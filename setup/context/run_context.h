#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "setup/context/compiled_script.h"
#include "setup/context/component_table.h"
#include "setup/context/message_table.h"
#include "setup/context/parameter_translations.h"
#include "setup/context/prologue_state.h"
#include "setup/context/variable_manager.h"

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
  // opens; see setup/system/registry_view.h.
  uint32_t RegistryViewFlag = 0;
  // The .NET Framework folders once found (see setup/actions/dot_net_folders.h): the install
  // root and the folder of each version choice; empty until found.
  std::string DotNetInstallRoot;
  std::array<std::string, 4> DotNetFrameworkDirs;

  // The debug log (see setup/debug_log/debug_log.h): its file, empty for none, and whether the next
  // write is the run's first. Workers and the main thread write it: both fields are guarded by
  // DebugLogLock.
  std::mutex DebugLogLock;
  std::string DebugLogPath;
  bool DebugLogFirstWrite = true;

  // The compiled script appended to the setup program (statement lists, parameters, constants).
  CompiledScript Script;
  // Parameter translations for the run language; empty while none is loaded.
  ParameterTranslations Translations;
  // The prologue's command-header scan runs: GetCommandHeader raises nothing.
  bool CommandHeaderScan = false;

  // The process exit code set so far; none until something sets it (the process then ends
  // with 0).
  std::optional<int32_t> ExitCode;
  // The temporary folder, with a trailing backslash.
  std::string TempFolder;
  // "Apply Changes" removed the product; it installed the product (its feature selections are
  // saved in full at the end).
  bool ProductRemoved = false;
  bool FeatureSave = false;
  // Name of the folder holding the installed product's uninstall command (cache mode 3).
  std::string InstalledProductFolder;

  // Values the start-up fills. Folders end with a backslash.
  std::string ExeFolder;
  // The executable's file name without folder and extension.
  std::string BaseName;
  // <temporary folder>qex<N>\ of this run; empty until made.
  std::string SupportFolder;
  // <executable folder><base name>.res
  std::string ResourceArchivePath;
  // Both <executable folder>data\ at start-up; the bootstrap and the source prompts may move the
  // source root, never the setup data folder.
  std::string SourceRoot;
  std::string SetupDataFolder;
  // The command line without the program name.
  std::string CommandLineText;
  // Values of /g=, /m=, /l= and /p=.
  std::string GroupPolicyPath;
  std::string PackagePath;
  std::string DebugLogName;
  std::string FolderOverride;
  // The executor's values for the run of the script.
  PrologueState Prologue;
  // Held while "#SINGLEINSTANCE#" is on; released by FinishRun.
  std::unique_ptr<platform::InstanceLock> SingleInstanceLock;
  // SevenZipWrap: the password its default password callback hands over once (empty: none),
  // and the flag its default query callback answers from. One extraction runs at a time.
  std::string ArchiveStoredPassword;
  bool ArchiveAnswerFlag = false;
  // Variables that the feature selections carry along ("Set Variable" adds to it).
  std::vector<std::string> PersistedVariables;
  // Receive time-out of web downloads, in seconds (Quib_TIMEOUT).
  int32_t DownloadReceiveTimeout = 10;
  // The pseudo-random generator of "Mathematics": x = multiplier * state + increment.
  int32_t RandomMultiplier = 0;
  int32_t RandomIncrement = 0;
  int32_t RandomState = 0;
  // Upper-cased names of the script's labels, filled by CompileScript.
  HashedStringList ScriptLabels;
  // The window of the dialog shown; 0 for none.
  platform::WindowHandle DialogWindowHandle = 0;
  // The redirection switch of each thread that used it, guarded by Wow64Lock.
  std::mutex Wow64Lock;
  std::map<std::thread::id, Wow64RedirectionState> Wow64Redirection;
  TaskbarMemory Taskbar;
  // The components the user chooses among (setup/components/).
  ComponentTable Components;
};

}  // namespace qex
