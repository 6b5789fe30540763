#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/games_explorer.h"

namespace platform {

// The installation library as a test sets it up: the resource's bytes, the library files that
// load (with their exports), and every call they received.
class FakeGamesExplorer : public GamesExplorer {
 public:
  struct Call {
    std::string library;
    std::string export_name;
    std::string definition;
    std::string install_folder;
    int32_t scope = 0;
  };

  std::optional<std::string> HelperResource() override { return resource; }
  std::optional<int32_t> Install(const std::string& library, const std::string& definition,
                                 const std::string& install_folder, int32_t scope) override {
    if (!Loads(library)) return std::nullopt;
    calls.push_back({library, "GameExplorerInstallA", definition, install_folder, scope});
    return result;
  }
  std::optional<int32_t> Uninstall(const std::string& library,
                                   const std::string& definition) override {
    if (!Loads(library)) return std::nullopt;
    calls.push_back({library, "GameExplorerUninstallA", definition, "", 0});
    return result;
  }

  // nullopt: the setup program carries no "GAMEUX" resource.
  std::optional<std::string> resource = "MZ gameux";
  // The library path that loads; empty: none loads.
  std::string loadable;
  bool has_exports = true;
  int32_t result = 0;
  std::vector<Call> calls;

 private:
  bool Loads(const std::string& library) const {
    return !loadable.empty() && library == loadable && has_exports;
  }
};

}  // namespace platform
