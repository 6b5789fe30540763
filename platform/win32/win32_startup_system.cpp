#include "platform/win32/win32_startup_system.h"

#include <windows.h>

#include "platform/win32/system_function.h"

namespace platform {

bool Win32StartupSystem::HasAdminRights() {
  using IsUserAnAdmin = BOOL(WINAPI*)();
  auto is_admin = SystemFunction<IsUserAnAdmin>("shell32.dll", "IsUserAnAdmin");
  return is_admin != nullptr && is_admin() != FALSE;
}

bool Win32StartupSystem::ThemesActive() {
  using IsThemeActive = BOOL(WINAPI*)();
  auto is_active = themes_.Get<IsThemeActive>("IsThemeActive");
  return is_active != nullptr && is_active() != FALSE;
}

}  // namespace platform
