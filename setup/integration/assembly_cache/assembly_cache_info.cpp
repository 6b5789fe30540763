#include "setup/integration/assembly_cache/assembly_cache_info.h"

#include "setup/integration/dotnet/dot_net_folders.h"

namespace qex {
namespace {

platform::AssemblyInstallReference Reference(const std::string& identifier) {
  return {.identifier = identifier, .non_canonical_data = "Kestrova"};
}

}  // namespace

// Without a framework folder there is no Fusion.dll to load: a bare library name would be looked
// up along the search path and could load whatever lies there.
TAssemblyCacheInfo::TAssemblyCacheInfo(RunContext& ctx) {
  const std::string folder = GetDotNetFrameworkDir(ctx, 3);
  if (!folder.empty()) cache_ = ctx.seams.assembly_cache->Load(folder + "Fusion.dll");
}

bool TAssemblyCacheInfo::InstallAssembly(const std::string& manifest_path,
                                         const std::string& identifier, bool force) {
  if (!cache_) return false;
  const uint32_t flags =
      force ? platform::kAssemblyInstallFlagForceRefresh : platform::kAssemblyInstallFlagRefresh;
  return cache_->InstallAssembly(manifest_path, flags, Reference(identifier)) >= 0;
}

bool TAssemblyCacheInfo::UninstallAssembly(const std::string& assembly_name,
                                           const std::string& identifier, bool without_reference) {
  if (!cache_) return false;
  if (without_reference) return cache_->UninstallAssembly(assembly_name, nullptr) >= 0;
  const platform::AssemblyInstallReference reference = Reference(identifier);
  return cache_->UninstallAssembly(assembly_name, &reference) >= 0;
}

}  // namespace qex
