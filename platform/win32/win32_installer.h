#pragma once

#include "platform/installer.h"

namespace platform {

// Windows Installer through msi.dll, whose functions are looked up by name when called, so that
// the program starts where the library is missing.
class Win32Installer : public Installer {
 public:
  int QueryProductState(const std::string& product_code) override;
  std::optional<std::string> ProductInfo(const std::string& product_code,
                                         const std::string& property) override;
};

}  // namespace platform
