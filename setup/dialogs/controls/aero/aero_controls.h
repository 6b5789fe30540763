#pragma once

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// TAeroButton, TAeroPngButton, TAeroBackButton, TGlowLabel and TAeroPngImage.
void DeclareAeroControls(ControlClassTable& table);

}  // namespace qex
