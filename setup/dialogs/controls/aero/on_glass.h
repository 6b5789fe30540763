#pragma once

#include "setup/dialogs/host/pool_template.h"

namespace qex {

// The Aero controls' rule: visual styles and desktop composition are on, and the form's glass
// frame is on and reaches the control (a sheet of glass, or any of its corners on the frame).
bool ControlOnGlass(TPoolTemplate& form, const TDialogComponent& control, bool themes,
                    bool composition);

}  // namespace qex
