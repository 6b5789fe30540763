#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "setup/context/compiled_script.h"
#include "setup/context/component_table.h"
#include "setup/context/installer_state.h"
#include "setup/context/media_state.h"
#include "setup/context/message_table.h"
#include "setup/context/native_engine_state.h"
#include "setup/context/parameter_translations.h"
#include "setup/context/prologue_state.h"
#include "setup/context/shortcut_lists.h"
#include "setup/context/text_file_reader.h"
#include "setup/context/variable_manager.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

// The WOW64 redirection switch of one thread: the value saved by switching off and whether the
// switch without force turned redirection off.
struct Wow64RedirectionState {
  uintptr_t SavedValue = 0;
  bool SwitchedOff = false;
};

// The registry view and WOW64 redirection of the run.
struct RegistryViewState {
  // The package's platform: "Win32" for a 32-bit package, else "x64" or "ia64".
  std::string PackagePlatform = "Win32";
  // View bits (0, KEY_WOW64_32KEY or KEY_WOW64_64KEY) added to every registry key the engine
  // opens; see setup/system/registry_view.h.
  uint32_t RegistryViewFlag = 0;
  // The redirection switch of each thread that used it: any thread, guarded by Wow64Lock.
  std::mutex Wow64Lock;
  std::map<std::thread::id, Wow64RedirectionState> Wow64Redirection;
};

// The Games Explorer installation library written into the support folder this run (see
// setup/integration/games_explorer/); empty until written. Main thread.
struct GamesExplorerState {
  std::string GameUXLibraryPath;
};

// The pseudo-random generator of "Mathematics": x = multiplier * state + increment. Main thread.
struct MathematicsRandom {
  int32_t RandomMultiplier = 0;
  int32_t RandomIncrement = 0;
  int32_t RandomState = 0;
};

// What the archive wrapper's default callbacks answer: the password the password callback hands
// over once (empty: none), and the flag the query callback answers from. Read by the callbacks
// of the one extraction that runs at a time.
struct ArchiveCallbackState {
  std::string ArchiveStoredPassword;
  bool ArchiveAnswerFlag = false;
};

// The .NET Framework folders once found (see setup/integration/dotnet/dot_net_folders.h): the
// install root and the folder of each version choice; empty until found. Main thread.
struct DotNetFolders {
  std::string DotNetInstallRoot;
  std::array<std::string, 4> DotNetFrameworkDirs;
};

// Web download settings and the last download's cache copy.
struct DownloadState {
  // Receive time-out of web downloads, in seconds (Quib_TIMEOUT). Main thread.
  int32_t DownloadReceiveTimeout = 10;
  // Web downloads go through the system's URL monikers; cleared for the rest of the process once
  // the system lacks them. Written by the download worker, read between downloads.
  std::atomic<bool> UseUrlMoniker{true};
  // The internet-cache copy of the last URL-moniker download. The download worker only.
  std::string DownloadCacheFileName;
};

// The outcome of the last restore point call (see
// setup/integration/system_restore/restore_points.h), and the point type the next "System
// Restore" begins with when its type number is none of the known ones. Main thread.
struct RestoreState {
  int64_t LastRestoreStatus = 0;
  uint32_t RestorePointType = 0;
};

// The machine whose IIS the IIS operations administer (set from IISHOST before each IIS
// statement). Main thread.
struct IisState {
  std::string IisHost = "localhost";
  // The folder the IIS 7 libraries were written to this run (ending in a backslash); empty
  // until they are.
  std::string HelperFolder{};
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
//
// Threads. The run's statements, dialogs and start-up run on the main thread; worker threads
// (setup/actions/workers/) run one long operation each while the main thread waits in WaitStep.
// Unless a group says otherwise, a field is written on the main thread only, and a worker may read
// it only when the main thread does not change it while the worker runs (it only pumps window
// messages then). A worker reaches the variables through the store (locked), and reports its
// result and any exception through its WorkerControl, never through these fields.
struct RunContext {
  // Out of line: the members' construction and destruction are compiled once, not by every user.
  explicit RunContext(platform::Platform seams);
  ~RunContext();
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  // Platform seams: stateless calls, usable from any thread.
  platform::Platform seams;

  // --- Start-up and exit codes. Filled before the script runs; read-only afterwards. ---
  // Folders end with a backslash.
  std::string ExeFolder;
  // The executable's file name without folder and extension.
  std::string BaseName;
  // <temporary folder>qex<N>\ of this run; empty until made.
  std::string SupportFolder;
  // The temporary folder, with a trailing backslash.
  std::string TempFolder;
  // <executable folder><base name>.res
  std::string ResourceArchivePath;
  // Both <executable folder>data\ at start-up; the bootstrap and the source prompts may move the
  // source root; the media acquisition of cache mode 2 moves both into the installer cache.
  std::string SourceRoot;
  std::string SetupDataFolder;
  // The command line without the program name.
  std::string CommandLineText;
  // NAME=VALUE arguments of the command line: name line (upper-cased), value line, ...
  std::vector<std::string> CommandLineProperties;
  // Values of /g=, /m=, /l= and /p=.
  std::string GroupPolicyPath;
  std::string PackagePath;
  std::string DebugLogName;
  std::string FolderOverride;
  // The process exit code set so far; none until something sets it (the process then ends
  // with 0).
  std::optional<int32_t> ExitCode;

  // --- Variable store. Any thread; every read and write takes the store's lock. ---
  // The script's variables: case-insensitive names.
  TVariableManager VariableStore{false, true};
  // Set by /s or /qn; re-read from SILENT before each statement.
  bool SilentMode = false;

  // --- Message table and language. ---
  // Every fixed text the engine shows; English until a translation file replaces it.
  MessageTable Messages;
  // Parameter translations for the run language; empty while none is loaded.
  ParameterTranslations Translations;

  // --- Compiled script and executor. Main thread. ---
  // The compiled script appended to the setup program (statement lists, parameters, constants).
  CompiledScript Script;
  // The media marker: the name of the file that marks a folder as this setup's sources, the
  // script's own product code (item 5). instance.dat and "Transform Instance" give the run
  // another product code (Script.ProductCode), never another marker: the media stay the same.
  std::string MediaMarker;
  // Upper-cased names of the script's labels, filled by CompileScript.
  HashedStringList ScriptLabels;
  // The prologue's command-header scan runs: GetCommandHeader raises nothing.
  bool CommandHeaderScan = false;
  // The line of each statement's GUID in the first parameter list, as a first look-up found it
  // (-1 until then); checked against the GUID at each use (StatementParams).
  std::vector<int32_t> StatementParamLines;
  // The executor's values for the run of the script.
  PrologueState Prologue;
  // Held while "#SINGLEINSTANCE#" is on; released by FinishRun.
  std::unique_ptr<platform::InstanceLock> SingleInstanceLock;
  // The window title's parts, refreshed from TITLE and QUIBLOGO before each statement (while no
  // worker runs).
  std::string ProductTitle;
  bool TitleFlag = false;
  MathematicsRandom Random;
  // Variables that the feature selections carry along ("Set Variable" adds to it).
  std::vector<std::string> PersistedVariables;
  // Persisted variables read back from their protected form (names in upper case): they hold
  // passwords, saved protected again and hidden in the debug log.
  std::set<std::string> SecretVariables;

  // --- Debug log. Any thread: the log takes its own lock. ---
  DebugLog Log;

  // --- Registry views and WOW64 redirection. ---
  RegistryViewState Views;

  // --- Worker threads. Main thread. ---
  // A worker thread runs.
  bool WorkerActive = false;

  // --- Dialogs and progress display. Main thread. ---
  // The window of the dialog shown; 0 for none.
  platform::WindowHandle DialogWindowHandle = 0;
  TaskbarMemory Taskbar;

  // --- Archive wrapper. Read by the callbacks of the one extraction that runs at a time. ---
  ArchiveCallbackState Archive;

  // --- Install paths, installer cache and web download. Main thread. ---
  // "Apply Changes" removed the product; it installed the product (its feature selections are
  // saved in full at the end).
  bool ProductRemoved = false;
  bool FeatureSave = false;
  // Name of the folder holding the installed product's uninstall command (cache mode 3).
  std::string InstalledProductFolder;
  DotNetFolders DotNet;
  DownloadState Download;
  // The current web media block, the proxy values and what the media acquisition remembers.
  MediaState Media;

  // --- Text-file statements. Main thread. ---
  // The text file "Read from Text File" reads line by line; none while no file is open.
  // FinishRun drops it.
  std::unique_ptr<TextFileReader> OpenReadFile;

  // --- Native install engine. Its worker while it runs, the main thread between workers. ---
  // The native install engine's queue, results and change-log entries of the run.
  NativeEngineState Native;

  // --- IIS administration. Main thread. ---
  IisState Iis;

  // --- System restore. Main thread. ---
  RestoreState Restore;

  // --- Games Explorer. Main thread. ---
  GamesExplorerState GamesExplorer;

  // --- Components and feature selections. Main thread. ---
  // The components the user chooses among (setup/components/).
  ComponentTable Components;

  // --- Install statements. Main thread. ---
  // The installer path's property queue and package edits.
  InstallerState Installer;
  // The shortcut lists for Windows 7 and later, from both install paths.
  ShortcutLists Shortcuts;
};

}  // namespace qex
