#pragma once

#include <windows.h>

#include "platform/win32/library_search.h"

namespace platform {

// A system library loaded from the system folder for one call and freed after it, so that its
// functions are looked up anew each time (a system that lacks one is found out at the call).
class CallLibrary {
 public:
  explicit CallLibrary(const char* name) : module_(LoadSystemLibrary(name)) {}
  CallLibrary(const CallLibrary&) = delete;
  CallLibrary& operator=(const CallLibrary&) = delete;
  ~CallLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // The function `name`; nullptr when the library or the function is missing.
  template <typename Function>
  Function Get(const char* name) const {
    if (module_ == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_;
};

}  // namespace platform
