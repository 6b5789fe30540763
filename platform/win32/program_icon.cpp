/*
 * Loads the program's own icon at the system's large or small size, or the stock application icon
 * when that fails.
 */
#include "platform/win32/program_icon.h"

namespace platform {
namespace {

constexpr WORD kProgramIconId = 1;

// Both paths yield shared icons, which the system keeps; callers must not destroy them.
HICON LoadProgramIcon(int width_metric, int height_metric) {
  HANDLE icon =
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON,
                 GetSystemMetrics(width_metric), GetSystemMetrics(height_metric), LR_SHARED);
  return icon != nullptr ? static_cast<HICON>(icon) : LoadIconA(nullptr, IDI_APPLICATION);
}

}  // namespace

HICON ProgramIcon() { return LoadProgramIcon(SM_CXICON, SM_CYICON); }

HICON SmallProgramIcon() { return LoadProgramIcon(SM_CXSMICON, SM_CYSMICON); }

}  // namespace platform
