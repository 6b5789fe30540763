#pragma once

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// TFlashFrame and TVistaGlass.
void DeclareFlashControls(ControlClassTable& table);

}  // namespace qex
