#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Module libraries of the console program's framework (`<name>.zpk`): dynamic libraries loaded
// by file name and entered through exported plain procedures without arguments.
class ModuleLoader {
 public:
  virtual ~ModuleLoader() = default;

  using Handle = uintptr_t;

  struct LoadResult {
    Handle handle = 0;  // 0 when the library could not be loaded
    std::string error;  // the system's message text for the failure
  };

  // Loads the library without the system's box for a file that cannot be opened.
  virtual LoadResult Load(const std::string& file_name) = 0;
  virtual bool HasProcedure(Handle module, const std::string& name) = 0;
  // Calls the exported procedure; false (nothing called) when the library has no such export.
  virtual bool CallProcedure(Handle module, const std::string& name) = 0;
  virtual void Free(Handle module) = 0;
};

}  // namespace platform
