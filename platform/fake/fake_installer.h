#pragma once

#include <map>

#include "platform/installer.h"

namespace platform {

// Installed products set up by the test: state and properties by product code.
class FakeInstaller : public Installer {
 public:
  int QueryProductState(const std::string& product_code) override {
    auto it = states.find(product_code);
    return it == states.end() ? kInstallStateUnknown : it->second;
  }
  std::optional<std::string> ProductInfo(const std::string& product_code,
                                         const std::string& property) override {
    auto it = properties.find({product_code, property});
    if (it == properties.end()) return std::nullopt;
    return it->second;
  }

  std::map<std::string, int> states;
  std::map<std::pair<std::string, std::string>, std::string> properties;
};

}  // namespace platform
