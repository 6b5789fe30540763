/*
 * Implements ModuleLoader on LoadLibraryW, GetProcAddress and FreeLibrary, without keeping a list
 * of the modules it has loaded.
 */
#pragma once

#include "platform/module_loader.h"

namespace platform {

class Win32ModuleLoader : public ModuleLoader {
 public:
  LoadResult Load(const std::string& file_name) override;
  bool HasProcedure(Handle module, const std::string& name) override;
  bool CallProcedure(Handle module, const std::string& name) override;
  void Free(Handle module) override;
};

}  // namespace platform
