#include "platform/win32/win32_system_info.h"

#include <objbase.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/win32/system_function.h"

namespace platform {

bool Win32SystemInfo::IsWow64() {
  using IsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
  auto is_wow64_process = SystemFunction<IsWow64Process>("kernel32.dll", "IsWow64Process");
  BOOL wow64 = FALSE;
  return is_wow64_process != nullptr && is_wow64_process(GetCurrentProcess(), &wow64) && wow64;
}

OsVersion Win32SystemInfo::Version() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(&info)) return OsVersion{};
  return OsVersion{static_cast<int>(info.dwMajorVersion), static_cast<int>(info.dwMinorVersion)};
}

int Win32SystemInfo::ScreenDpi() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return -1;
  int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

std::string Win32SystemInfo::SystemWow64Folder() {
  using GetSystemWow64Directory = UINT(WINAPI*)(LPSTR, UINT);
  auto get_folder =
      SystemFunction<GetSystemWow64Directory>("kernel32.dll", "GetSystemWow64DirectoryA");
  if (get_folder == nullptr) return std::string();
  char folder[MAX_PATH + 1] = {};
  UINT length = get_folder(folder, MAX_PATH + 1);
  return length >= 1 && length <= MAX_PATH ? std::string(folder, length) : std::string();
}

std::optional<int> Win32SystemInfo::ProductType() {
  OSVERSIONINFOEXA info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) return std::nullopt;
  return info.wProductType;
}

std::optional<int> Win32SystemInfo::NativeProcessorArchitecture() {
  using GetNativeSystemInfo = void(WINAPI*)(LPSYSTEM_INFO);
  auto get_info = SystemFunction<GetNativeSystemInfo>("kernel32.dll", "GetNativeSystemInfo");
  if (get_info == nullptr) return std::nullopt;
  SYSTEM_INFO info{};
  get_info(&info);
  return info.wProcessorArchitecture;
}

std::optional<bool> Win32SystemInfo::DwmCompositionEnabled() {
  using IsCompositionEnabled = HRESULT(WINAPI*)(BOOL*);
  auto is_enabled = dwmapi_.Get<IsCompositionEnabled>("DwmIsCompositionEnabled");
  BOOL enabled = FALSE;
  if (is_enabled == nullptr || FAILED(is_enabled(&enabled))) return std::nullopt;
  return enabled != FALSE;
}

std::optional<Guid> Win32SystemInfo::CreateGuid() {
  GUID guid;
  if (FAILED(CoCreateGuid(&guid))) return std::nullopt;
  Guid result{guid.Data1, guid.Data2, guid.Data3, {}};
  std::memcpy(result.data4, guid.Data4, sizeof result.data4);
  return result;
}

std::optional<std::string> Win32SystemInfo::ExpandEnvironmentText(std::string_view text,
                                                                  size_t max_bytes) {
  const std::string source(text);
  std::vector<char> buffer(max_bytes);
  const DWORD length =
      ExpandEnvironmentStringsA(source.c_str(), buffer.data(), static_cast<DWORD>(max_bytes));
  if (length == 0 || length > max_bytes) return std::nullopt;
  return std::string(buffer.data());
}

std::vector<std::string> Win32SystemInfo::EnvironmentBlock() {
  std::vector<std::string> block;
  LPCH strings = GetEnvironmentStringsA();
  if (strings == nullptr) return block;
  for (const char* entry = strings; *entry != '\0'; entry += std::strlen(entry) + 1) {
    block.emplace_back(entry);
  }
  FreeEnvironmentStringsA(strings);
  return block;
}

}  // namespace platform
