#pragma once

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// TImage, TShape and TAnimate.
void DeclarePictureControls(ControlClassTable& table);

}  // namespace qex
