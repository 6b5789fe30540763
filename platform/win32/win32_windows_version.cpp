#include "platform/win32/win32_windows_version.h"

#include <windows.h>

namespace platform {

// Windows 9x sets the top bit of the version word; the NT family leaves it clear.
bool Win32WindowsVersion::IsWindowsNT() { return (GetVersion() & 0x80000000u) == 0; }

}  // namespace platform
