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

 private:
  LazyLibrary msi_{"msi.dll"};
};

}  // namespace platform
