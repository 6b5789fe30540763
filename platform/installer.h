#pragma once

#include <optional>
#include <string>

namespace platform {

// Installation states of a product, as Windows Installer reports them.
inline constexpr int kInstallStateUnknown = -1;
inline constexpr int kInstallStateDefault = 5;

// Windows Installer's knowledge of installed products. Product codes are GUIDs in registry form
// with braces.
class Installer {
 public:
  virtual ~Installer() = default;

  // The product's installation state; kInstallStateUnknown when it is not known or Windows
  // Installer cannot be asked.
  virtual int QueryProductState(const std::string& product_code) = 0;
  // A property of an installed product ("PackageCode", ...); nullopt on any error.
  virtual std::optional<std::string> ProductInfo(const std::string& product_code,
                                                 const std::string& property) = 0;
};

}  // namespace platform
