#include "platform/win32/win32_startup_system.h"

#include <windows.h>

#include "platform/win32/handle.h"
#include "platform/win32/system_function.h"

namespace platform {
namespace {

// Held open without sharing and deleted on close: the system closes it when the process ends,
// however it ends, so no stale file can block a later run.
class Win32InstanceLock : public InstanceLock {
 public:
  explicit Win32InstanceLock(Handle file) : file_(std::move(file)) {}

 private:
  Handle file_;
};

}  // namespace

std::string Win32StartupSystem::TempPath() {
  char path[MAX_PATH] = {};
  DWORD length = GetTempPathA(MAX_PATH, path);
  if (length == 0 || length >= MAX_PATH) return std::string();
  return std::string(path, length);
}

bool Win32StartupSystem::CreateNewFolder(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
}

bool Win32StartupSystem::CreateNewFile(const std::string& path) {
  Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid();
}

bool Win32StartupSystem::CopyFileReplacing(const std::string& source, const std::string& target) {
  return CopyFileA(source.c_str(), target.c_str(), FALSE) != FALSE;
}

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

std::unique_ptr<InstanceLock> Win32StartupSystem::LockInstance(const std::string& path) {
  Handle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!file.valid()) return nullptr;
  return std::make_unique<Win32InstanceLock>(std::move(file));
}

}  // namespace platform
