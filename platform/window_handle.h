#pragma once

#include <cstdint>

namespace platform {

// A window of the program (an HWND on Windows); 0 for none.
using WindowHandle = uintptr_t;

}  // namespace platform
