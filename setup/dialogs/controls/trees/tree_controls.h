#pragma once

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// TTreeView (Tag 1: the feature tree).
void DeclareTreeControls(ControlClassTable& table);

}  // namespace qex
