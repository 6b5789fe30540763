#pragma once

#include "setup/run/script_run.h"

namespace qex {

// "Get Folder Location": a special folder of the system or the user, by number.
void StatementGetFolderLocation(ScriptRun& run);

}  // namespace qex
