#pragma once

#include <windows.h>

#include <string>

#include "setup/dialogs/forms/png_image.h"

namespace qex {

// Test tooling: brings the window to the front, lets it paint, and takes what the screen shows
// of its client area.
RgbaImage CaptureWindow(HWND window);

// The window captured as above, saved as a 24-bit bitmap file. False when the file cannot be
// written.
bool SaveWindowScreenshot(HWND window, const std::string& file);

}  // namespace qex
