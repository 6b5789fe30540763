#pragma once

#include "platform/startup_system.h"
#include "platform/win32/lazy_library.h"

namespace platform {

class Win32StartupSystem : public StartupSystem {
 public:
  std::string TempPath() override;
  bool CreateNewFolder(const std::string& path) override;
  bool CreateNewFile(const std::string& path) override;
  bool CopyFileReplacing(const std::string& source, const std::string& target) override;
  bool HasAdminRights() override;
  bool ThemesActive() override;
  std::unique_ptr<InstanceLock> LockInstance(const std::string& path) override;

 private:
  LazyLibrary themes_{"uxtheme.dll"};
};

}  // namespace platform
