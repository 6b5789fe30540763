#pragma once

#include <windows.h>

namespace qex {

// The visible top-level window of the process with this class and caption, or null. Tests run
// side by side under one display, so a window is looked for only among its own process's.
HWND FindVisibleProcessWindow(DWORD process_id, const char* window_class, const char* caption);

}  // namespace qex
