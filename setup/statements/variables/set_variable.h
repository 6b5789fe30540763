#pragma once

#include "setup/run/script_run.h"

namespace qex {

// Separates the variable name of "Set Variable" from its persist flag.
inline constexpr char kPersistSeparator[] = "$QUIB$QUIB$";

// "Set Variable".
void StatementSetVariable(ScriptRun& run);

}  // namespace qex
