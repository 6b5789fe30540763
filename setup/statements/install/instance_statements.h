#pragma once

#include "setup/run/script_run.h"

namespace qex {

// Small statements that prepare or query an installation of the package.
void StatementTransformInstance(ScriptRun& run);
void StatementIsMsiSetupInstalled(ScriptRun& run);
void StatementSet64BitMode(ScriptRun& run);

}  // namespace qex
