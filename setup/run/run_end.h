#pragma once

#include <string>

#include "setup/context/run_context.h"
#include "setup/run/script_host.h"

namespace qex {

// How a run of the script ended, for the program entry.
enum class RunEnd {
  // The loop ran past the last statement or a statement ended it: the start-up tail follows.
  kFinished,
  // The run ended before or without its normal end (the prologue returned early, the statement
  // callback stopped it, a statement failed): the start-up tail follows.
  kStopped,
  // The setup's medium was removed: the executor has cleaned up and closed the debug log; the
  // process ends with the exit code without the start-up tail.
  kMediumGone,
};

// The exit clean-up of a run: the single-instance marker, the open text file, the tray icon,
// the dialogs.
void FinishRun(RunContext& ctx, ScriptHost& host);

// The drive of EXEDIR is not a fixed drive and EXEDIR no longer exists.
bool IsSourceMediaGone(RunContext& ctx);

// The per-user engine cache holds no feature selections of this package (named after the base
// name of `msi_path`).
bool UseAllUsersCache(RunContext& ctx, ScriptHost& host, const std::string& msi_path);

// The installer-cache work after the executor returned: removes cached media when the setup
// does not keep them (cache mode 2), then keeps the feature selections in the cache folder
// unless the product was removed.
void RunCacheStep(RunContext& ctx, ScriptHost& host, const std::string& msi_path);

// Ends a run whose medium was removed: keeps the cache, frees the script, deletes the support
// folder and writes the closing debug-log tags.
void EndAfterMediumGone(RunContext& ctx, ScriptHost& host, const std::string& msi_path);

// The runtime-error message of a statement that raised `message`: the message-table text, the
// statement's source file and line (from its source position "<file>*<line>"), the message.
std::string RuntimeErrorText(const RunContext& ctx, int statement_index,
                             const std::string& message);

}  // namespace qex
