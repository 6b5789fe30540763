#pragma once

#include <windows.h>

namespace platform {

// The running program's own icon: its icon resource 1 (cmake/QexProgramIcon.cmake), the first
// icon of the file, which the shell shows for it. The system's application icon for a program
// without one. Shared: never destroyed.
HICON ProgramIcon();
// The same in the small size of a caption and the notification area.
HICON SmallProgramIcon();

}  // namespace platform
