#pragma once

#include "setup/run/script_run.h"

namespace qex {

// "Set Variable".
void StatementSetVariable(ScriptRun& run);

}  // namespace qex
