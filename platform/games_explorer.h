#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The Games Explorer installation library that a setup carries: its bytes in the setup
// program's resources and its two exports, called by name.
class GamesExplorer {
 public:
  virtual ~GamesExplorer() = default;

  // The setup program's RT_RCDATA resource "GAMEUX"; nullopt when it has none.
  virtual std::optional<std::string> HelperResource() = 0;
  // Each call loads the library at `library`, calls its export with zero-terminated ANSI texts
  // and frees the library again. The export's result; nullopt when the library cannot be loaded
  // or lacks the export.
  // GameExplorerInstallA(definition file, install folder, scope).
  virtual std::optional<int32_t> Install(const std::string& library, const std::string& definition,
                                         const std::string& install_folder, int32_t scope) = 0;
  // GameExplorerUninstallA(definition file).
  virtual std::optional<int32_t> Uninstall(const std::string& library,
                                           const std::string& definition) = 0;
};

}  // namespace platform
