#pragma once

#include <string>
#include <vector>

#include "setup/run/installer_host.h"

namespace qex {

// Records each transaction's parameters and each package edit, and answers with `result` and
// `error`.
class FakeInstallerHost : public InstallerHost {
 public:
  int ApplyInstallerChanges(const InstallerRunParams& params, std::string& error_text) override {
    runs.push_back(params);
    error_text = error;
    return result;
  }
  void UpdatePackageEdits(const std::string& package_path) override {
    edited.push_back(package_path);
  }

  std::vector<InstallerRunParams> runs;
  std::vector<std::string> edited;
  int result = 1;
  std::string error;
};

}  // namespace qex
