#pragma once

#include "setup/dialogs/controls/win32/win32_control_view.h"

namespace qex {

// The Win32 view of the family's control classes; nullptr for views of other families.
const Win32ControlView* Win32FileView(ControlView view);

}  // namespace qex
