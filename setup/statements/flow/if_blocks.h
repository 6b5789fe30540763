#pragma once

#include "setup/run/script_run.h"

namespace qex {

// The "End" that closes the block opened at `from` (an If or a Wizard Loop): nested If and
// Wizard Loop blocks are counted, commented and "Ignore" statements are not. The statement
// count when the block has no End.
int FindBlockEnd(const ScriptRun& run, int from);

// "If", "Else If", "Else" and "End".
void StatementIf(ScriptRun& run);
void StatementElseIf(ScriptRun& run);
void StatementElse(ScriptRun& run);
void StatementEnd(ScriptRun& run);

}  // namespace qex
