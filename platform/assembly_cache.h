#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Install flags of the global assembly cache.
inline constexpr uint32_t kAssemblyInstallFlagRefresh = 1;
inline constexpr uint32_t kAssemblyInstallFlagForceRefresh = 2;

// What keeps an installed assembly in the cache for its owner; the reference scheme is an opaque
// string (FUSION_REFCOUNT_OPAQUE_STRING_GUID).
struct AssemblyInstallReference {
  std::string identifier;
  std::string non_canonical_data;
};

// The assembly cache interface of a loaded Fusion library; unloads it when destroyed. Calls
// return the interface's HRESULT (negative on failure). Texts are ANSI.
class LoadedAssemblyCache {
 public:
  virtual ~LoadedAssemblyCache() = default;

  virtual int32_t InstallAssembly(const std::string& manifest_path, uint32_t flags,
                                  const AssemblyInstallReference& reference) = 0;
  // Without a reference (null) the assembly is removed however it was installed.
  virtual int32_t UninstallAssembly(const std::string& assembly_name,
                                    const AssemblyInstallReference* reference) = 0;
};

// The .NET Framework's global assembly cache, reached through its Fusion library.
class AssemblyCache {
 public:
  virtual ~AssemblyCache() = default;

  // Loads the library at the path and obtains its cache interface from CreateAssemblyCache.
  // Null when the library, the export or the interface is missing.
  virtual std::unique_ptr<LoadedAssemblyCache> Load(const std::string& fusion_path) = 0;
};

}  // namespace platform
