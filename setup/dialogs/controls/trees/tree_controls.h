#pragma once

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// TTreeView (Tag 1: the feature tree) and TPTShellTree.
void DeclareTreeControls(ControlClassTable& table);

}  // namespace qex
