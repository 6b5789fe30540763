#pragma once

#include "setup/context/run_context.h"

namespace qex {

// Deletes the support folder with its contents (three recursive passes, then the folder) when
// there is one; a folder that stays is named in the debug log.
void DeleteSupportFolder(RunContext& ctx);

}  // namespace qex
