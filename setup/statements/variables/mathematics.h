#pragma once

#include "setup/run/script_run.h"

namespace qex {

// "Mathematics": 64-bit integer arithmetic, bit operations, character codes and a small
// pseudo-random generator.
void StatementMathematics(ScriptRun& run);

}  // namespace qex
