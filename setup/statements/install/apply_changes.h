#pragma once

#include "setup/run/script_run.h"

namespace qex {

// "Apply Changes": runs the package through Windows Installer (install, advertise when neither
// flag is set, or remove), or under the native engine replays the queued actions (install) or
// undoes the installation (removal); then keeps the engine cache and the uninstall registration
// up to date. Parameters: progress dialog, result variable, install flag, removal flag.
void RunApplyChanges(ScriptRun& run);

// "Apply Patch": applies the .msp beside the package through Windows Installer, with the
// installed product's folder as its source. Parameter: result variable. Under the native engine
// it reports ERROR and changes nothing.
void RunApplyPatch(ScriptRun& run);

// The word a result variable gets for an apply's result code: -1 ERROR, 0 CANCEL, 1 COMPLETE,
// 2 REBOOT.
const char* ApplyResultWord(int result_code);

}  // namespace qex
