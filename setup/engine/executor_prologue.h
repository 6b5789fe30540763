#pragma once

#include "setup/engine/script_run.h"

namespace qex {

// What runs before the statement loop: fills the label table and opens the loop's debug-log
// tag. False when the run ends before the loop (the caller returns at once).
bool RunPrologue(ScriptRun& run);

}  // namespace qex
