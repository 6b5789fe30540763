#pragma once

#include "platform/assembly_cache.h"

namespace platform {

// Fusion.dll loaded at run time, without critical-error boxes for a missing file.
class Win32AssemblyCache : public AssemblyCache {
 public:
  std::unique_ptr<LoadedAssemblyCache> Load(const std::string& fusion_path) override;
};

}  // namespace platform
