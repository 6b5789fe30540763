#pragma once

#include <windows.h>

namespace platform {

// A function that older Windows may lack, looked up at run time in a module the process has
// loaded already (kernel32, advapi32, user32, shell32). nullptr when it is missing.
template <typename Function>
Function SystemFunction(const char* module, const char* name) {
  HMODULE handle = GetModuleHandleA(module);
  if (handle == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

}  // namespace platform
