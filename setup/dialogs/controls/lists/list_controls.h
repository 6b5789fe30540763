#pragma once

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// List boxes, check-list boxes and combo boxes.
void DeclareListControls(ControlClassTable& table);

}  // namespace qex
