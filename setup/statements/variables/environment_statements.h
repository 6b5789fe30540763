#pragma once

#include "setup/run/script_run.h"

namespace qex {

// "Get Environment": a process environment variable, or the whole environment.
void StatementGetEnvironment(ScriptRun& run);
// "Get Temporary File": creates an empty uniquely named file in the temporary folder.
void StatementGetTemporaryFile(ScriptRun& run);

}  // namespace qex
