/*
 * Asks the theme library whether visual styles are on; if its function cannot be found, the answer
 * is no.
 */
#include "platform/win32/win32_startup_system.h"

#include <windows.h>

namespace platform {

bool Win32StartupSystem::ThemesActive() {
  using IsThemeActive = BOOL(WINAPI*)();
  auto is_active = themes_.Get<IsThemeActive>("IsThemeActive");
  return is_active != nullptr && is_active() != FALSE;
}

}  // namespace platform
