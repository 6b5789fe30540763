#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/assembly_cache.h"

namespace platform {

// An assembly cache that records its calls. Only the Fusion paths a test lists load.
class FakeAssemblyCache : public AssemblyCache {
 public:
  struct Call {
    std::string operation;  // "install" or "uninstall"
    std::string target;     // manifest path or assembly name
    uint32_t flags = 0;
    std::optional<AssemblyInstallReference> reference;
  };

  std::unique_ptr<LoadedAssemblyCache> Load(const std::string& fusion_path) override;

  std::set<std::string> fusion_paths;
  // What every call of a loaded cache returns.
  int32_t result = 0;
  std::vector<std::string> load_attempts;
  std::vector<Call> calls;
  // Loaded caches not yet unloaded.
  int loaded = 0;
};

}  // namespace platform
