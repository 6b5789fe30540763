#pragma once

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// TProgressBar, TGauge, TTrackBar and TUpDown.
void DeclareProgressControls(ControlClassTable& table);

}  // namespace qex
