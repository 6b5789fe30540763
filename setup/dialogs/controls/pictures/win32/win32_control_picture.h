#pragma once

#include "setup/dialogs/controls/win32/win32_control_view.h"

namespace qex {

// Loads the control's picture (its PictureFile, else its Picture or PngImage data) into its
// window: a button's image with `button`, else a static's. A picture that cannot be read is
// logged and leaves the window as it was.
void LoadControlPicture(Win32ControlHost& dialog, Win32Control& control, bool button);

}  // namespace qex
