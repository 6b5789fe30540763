/*
 * A null module name selects the process's executable, even when the caller is a DLL.
 */
#include "platform/win32/program_exports.h"

#include <windows.h>

namespace platform {

void* FindProgramExport(const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(nullptr), name));
}

}  // namespace platform
