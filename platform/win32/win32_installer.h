#pragma once

#include "platform/installer.h"
#include "platform/win32/lazy_library.h"

namespace platform {

// Windows Installer through msi.dll, loaded on the first call and kept, whose functions are
// looked up by name, so that the program starts where the library is missing.
class Win32Installer : public Installer {
 public:
  int QueryProductState(const std::string& product_code) override;
  std::optional<std::string> ProductInfo(const std::string& product_code,
                                         const std::string& property) override;
  uint32_t EnableLog(uint32_t mode, const std::string& path, uint32_t attributes) override;
  int SetInternalUi(int level) override;
  void SetExternalUi(InstallerUiHandler handler, uint32_t filter) override;
  uint32_t InstallProduct(const std::string& package, const std::string& command_line) override;
  uint32_t ApplyPatch(const std::string& patch, const std::string& command_line) override;
  uint32_t AddSource(const std::string& product_code, const std::string& user,
                     const std::string& source) override;
  std::unique_ptr<InstallerSession> OpenPackage(const std::string& package) override;

 private:
  LazyLibrary msi_{"msi.dll"};
  // The handler msi.dll calls back (its context points here); kept until replaced.
  InstallerUiHandler handler_;
};

}  // namespace platform
