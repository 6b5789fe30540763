#pragma once

#include "setup/run/script_run.h"

namespace qex {

// "Apply Changes": under the native engine replays the queued actions (install) or undoes the
// installation (removal), then keeps the engine cache and the uninstall registration up to
// date. Parameters: progress dialog, result variable, install flag, removal flag. The Windows
// Installer path is not in this build.
void RunApplyChanges(ScriptRun& run);

// The word a result variable gets for an apply's result code: -1 ERROR, 0 CANCEL, 1 COMPLETE,
// 2 REBOOT.
const char* ApplyResultWord(int result_code);

}  // namespace qex
