#pragma once

#include "platform/installer_database.h"
#include "platform/win32/lazy_library.h"

namespace platform {

// Installer databases through msi.dll, loaded on the first call and kept; its functions are
// looked up by name, so that the program starts where the library is missing.
class Win32InstallerDatabases : public InstallerDatabases {
 public:
  uint32_t OpenDirect(const std::string& path,
                      std::unique_ptr<InstallerDatabase>& database) override;
  uint32_t OpenReadOnly(const std::string& path,
                        std::unique_ptr<InstallerDatabase>& database) override;

 private:
  uint32_t Open(const std::string& path, uintptr_t persist,
                std::unique_ptr<InstallerDatabase>& database);

  LazyLibrary msi_{"msi.dll"};
};

}  // namespace platform
