#pragma once

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// TPanel, TGroupBox, TPageControl with its TTabSheet pages, TBevel and the form shape.
void DeclareContainerControls(ControlClassTable& table);

}  // namespace qex
