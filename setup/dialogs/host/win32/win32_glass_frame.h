#pragma once

#include <windows.h>

#include "setup/dialogs/host/pool_template.h"
#include "setup/dialogs/host/win32/win32_dialog_layout.h"

namespace qex {

class Win32DialogDisplay;

// With desktop composition the frame itself reaches over the form's glass margins (or the
// whole window for a sheet of glass); without it nothing is extended.
void ExtendGlassFrame(TPoolTemplate& form, Win32DialogDisplay& display, HWND window);
// Paints the glass margins of the client area: black under composition (the frame shows
// through it), else on themed systems in the colour of an active or inactive caption.
void PaintGlassFrame(TPoolTemplate& form, Win32DialogDisplay& display, HWND window, HDC dc,
                     GdiCache& gdi);

}  // namespace qex
