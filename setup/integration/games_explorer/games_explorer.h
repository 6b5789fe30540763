#pragma once

#include <cstdint>
#include <string>

#include "setup/context/run_context.h"

namespace qex {

// What a Games Explorer call answers when the library was not written, does not load or lacks
// the export (the largest 32-bit integer). Every other answer is the library's own.
inline constexpr int32_t kGameUXUnavailable = 2147483647;

// Writes the setup program's "GAMEUX" resource (the platform's Games Explorer installation
// library, which the setup's author had packed) as gameux.dll into `folder`, once per run: once
// the library's path is set, false and nothing written. A program without the resource, or a
// file that cannot be written, gives false with a debug-log line; the path stays set either way.
bool ExtractGameUXHelper(RunContext& ctx, const std::string& folder);

// GameExplorerInstallA (definition file, install folder, scope) of the written library, on the
// Games Explorer worker; the library's result. The scope goes to the library unchanged.
int32_t AddToGamesExplorer(RunContext& ctx, const std::string& definition_path,
                           const std::string& install_folder, int32_t scope);
// GameExplorerUninstallA (definition file), the same way.
int32_t RemoveFromGamesExplorer(RunContext& ctx, const std::string& definition_path);

}  // namespace qex
