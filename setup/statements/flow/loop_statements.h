#pragma once

#include "setup/run/script_run.h"

namespace qex {

// "While", "Wend", "Repeat", "Until", "Break" and "Continue".
void StatementWhile(ScriptRun& run);
void StatementWend(ScriptRun& run);
void StatementRepeat(ScriptRun& run);
void StatementUntil(ScriptRun& run);
void StatementBreak(ScriptRun& run);
void StatementContinue(ScriptRun& run);

}  // namespace qex
