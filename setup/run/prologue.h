#pragma once

#include <string>

#include "setup/run/script_run.h"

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

// The start of ExecuteScript for the installer package `msi_path`: validates the script (a
// rejected one ends the process with kExitScriptRejected through EProcessExit), fills the
// variable store with the reserved and predefined variables, runs the bootstrap, fills the label
// table, guards against a second instance, starts a patch, removes resume entries, queues the
// command headers, chooses the language and injects the command line's NAME=VALUE properties.
// False when the run ends before the statement loop (ExecuteScript returns at once).
bool RunPrologue(ScriptRun& run, const std::string& msi_path);

// Chooses the run language from the translation files in the support folder (LANGUAGE), offering
// the language chooser where the script asks for it. False when the user cancelled it.
bool ChooseRunLanguage(ScriptRun& run);

}  // namespace qex
