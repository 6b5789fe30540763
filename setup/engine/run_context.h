#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "setup/engine/message_table.h"
#include "setup/engine/variable_manager.h"

namespace qex {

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

  // The debug log (see setup/actions/debug_log.h): its file, empty for none, and whether the next
  // write is the run's first. Workers and the main thread write it: both fields are guarded by
  // DebugLogLock.
  std::mutex DebugLogLock;
  std::string DebugLogPath;
  bool DebugLogFirstWrite = true;

  // SevenZipWrap: the password its default password callback hands over once (empty: none),
  // and the flag its default query callback answers from. One extraction runs at a time.
  std::string ArchiveStoredPassword;
  bool ArchiveAnswerFlag = false;
};

}  // namespace qex
