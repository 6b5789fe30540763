#pragma once

#include "setup/native/native_actions.h"

namespace qex {

// "Install Assembly": the files of a header into the global assembly cache (with an install
// reference naming the product) or into a target folder; and the undo kind "Remove Assembly".
void AddAssemblyActions(NativeActionTable& table);

}  // namespace qex
