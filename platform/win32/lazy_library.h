#pragma once

#include <windows.h>

#include <mutex>
#include <string>

#include "platform/win32/library_search.h"

namespace platform {

// A system library that an object loads from the system folder the first time one of its
// functions is asked for and keeps until it is destroyed: the run pays for loading only what it
// uses, once. A library that cannot be loaded is not tried again. Safe to use from several
// threads.
class LazyLibrary {
 public:
  explicit LazyLibrary(const char* name) : name_(name) {}
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;
  ~LazyLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // The function `name`; nullptr when the library or the function is missing.
  template <typename Function>
  Function Get(const char* name) {
    HMODULE module = Module();
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }

  // Loads the library now (when it is not yet); true when it is loaded.
  bool Load() { return Module() != nullptr; }

 private:
  HMODULE Module() {
    std::call_once(loaded_, [this] { module_ = LoadSystemLibrary(name_.c_str()); });
    return module_;
  }

  std::string name_;
  std::once_flag loaded_;
  HMODULE module_ = nullptr;
};

}  // namespace platform
