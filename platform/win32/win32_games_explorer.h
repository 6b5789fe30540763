/*
 * Declares the Windows implementation of GamesExplorer, which holds no data of its own; an empty
 * optional stands for a resource, library or export that was not found.
 */
#pragma once

#include "platform/games_explorer.h"

namespace platform {

class Win32GamesExplorer : public GamesExplorer {
 public:
  std::optional<std::string> HelperResource() override;
  std::optional<int32_t> Install(const std::string& library, const std::string& definition,
                                 const std::string& install_folder, int32_t scope) override;
  std::optional<int32_t> Uninstall(const std::string& library,
                                   const std::string& definition) override;
};

}  // namespace platform
