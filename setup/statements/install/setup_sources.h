#pragma once

#include "setup/run/script_run.h"

namespace qex {

// Finds the setup's sources before "Apply Changes" or "Apply Patch" applies: the package file in
// the installed product's folder (cache mode 3) or in the data folder. When they are missing
// from a maintenance run that needs them, the user is asked for their folder (one test and no
// question in a silent run); an accepted folder becomes the source root. False when the sources
// are needed and were not found.
bool LocateSetupSources(ScriptRun& run, bool patch, bool install);

}  // namespace qex
