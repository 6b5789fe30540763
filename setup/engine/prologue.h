#pragma once

#include <string>

#include "setup/engine/prologue_host.h"
#include "setup/engine/run_context.h"

namespace qex {

// Exit code of a run whose script the validation rejected.
inline constexpr int32_t kExitScriptRejected = 314;
// Exit code of a second start while the setup runs with "#SINGLEINSTANCE#" on.
inline constexpr int32_t kExitAlreadyRunning = 1618;
// Exit code of a run the user ended in the language chooser.
inline constexpr int32_t kExitUserCancelled = 1602;

// Debug-log lines of the two early ends of the prologue.
inline constexpr char kAlreadyRunningLogLine[] = "    Another instance of this setup is running";
inline constexpr char kLanguageCancelledLogLine[] = "    Language selection cancelled";

// How the run goes on after the prologue.
enum class PrologueOutcome {
  // The statement loop starts.
  kRunStatements,
  // ExecuteScript returns at once; the start-up's tail ends the process.
  kReturn,
};

// The start of ExecuteScript for the installer package `msi_path`: validates the script (a
// rejected one ends the process with kExitScriptRejected through EProcessExit), fills the
// variable store with the reserved and predefined variables, runs the bootstrap, guards against
// a second instance, starts a patch, removes resume entries, queues the command headers, chooses
// the language and injects the command line's NAME=VALUE properties.
PrologueOutcome RunPrologue(RunContext& ctx, PrologueHost& host, const std::string& msi_path);

// Chooses the run language from the translation files in the support folder (LANGUAGE), offering
// the language chooser where the script asks for it. kReturn when the user cancelled it.
PrologueOutcome ChooseRunLanguage(RunContext& ctx, PrologueHost& host);

}  // namespace qex
