#pragma once

#include <memory>
#include <string>

#include "platform/assembly_cache.h"
#include "setup/context/run_context.h"

namespace qex {

// The .NET Framework's global assembly cache through the Fusion.dll of the newest framework
// folder. Without that library (no .NET Framework) every operation returns false.
class TAssemblyCacheInfo {
 public:
  explicit TAssemblyCacheInfo(RunContext& ctx);

  // Installs the assembly of the manifest with an install reference of ours naming Identifier;
  // Force replaces a copy already in the cache. True for a success code.
  bool InstallAssembly(const std::string& manifest_path, const std::string& identifier, bool force);
  // Removes the assembly (display name) held by our reference naming Identifier, or however it
  // was installed with WithoutReference. True for a success code.
  bool UninstallAssembly(const std::string& assembly_name, const std::string& identifier,
                         bool without_reference);

 private:
  std::unique_ptr<platform::LoadedAssemblyCache> cache_;
};

}  // namespace qex
