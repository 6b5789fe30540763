#include "platform/win32/tray/sx_tools.h"

#include <windows.h>

namespace platform {
namespace {

// The version the system reports, read through ntdll so that no manifest changes it.
OSVERSIONINFOW SystemVersion() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  auto get_version = ntdll == nullptr
                         ? nullptr
                         : reinterpret_cast<RtlGetVersionFunction>(
                               reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
  if (get_version == nullptr || get_version(&info) != 0) {
    info = OSVERSIONINFOW{};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
  }
  return info;
}

}  // namespace

bool IsWinNT() {
  // Kept from the first call, as the system cannot change under the program.
  static const bool is_nt = SystemVersion().dwPlatformId == VER_PLATFORM_WIN32_NT;
  return is_nt;
}

bool IsNTVersion(int major, int minor, bool or_later) {
  if (!IsWinNT()) return false;
  const OSVERSIONINFOW info = SystemVersion();
  const int have_major = static_cast<int>(info.dwMajorVersion);
  const int have_minor = static_cast<int>(info.dwMinorVersion);
  if (have_major == major && have_minor == minor) return true;
  return or_later && (have_major > major || (have_major == major && have_minor > minor));
}

bool IsWinXP(bool or_later) { return IsNTVersion(5, 1, or_later); }

}  // namespace platform
