#pragma once

#include <windows.h>

#include <string>

namespace qex {

// Test tooling: brings the window to the front, lets it paint, and saves what the screen shows
// of it as a 24-bit bitmap file. False when the file cannot be written.
bool SaveWindowScreenshot(HWND window, const std::string& file);

}  // namespace qex
