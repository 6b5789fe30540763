/*
 * Finds a raw-data resource by name in the process's own executable and returns a copy of its
 * bytes, or nothing when a lookup step fails.
 */
#include "platform/win32/win32_program_resources.h"

#include <windows.h>

namespace platform {

std::optional<std::string> Win32ProgramResources::Data(const std::string& name) {
  HMODULE program = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(program, name.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (found == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(program, found);
  const void* bytes = loaded == nullptr ? nullptr : LockResource(loaded);
  if (bytes == nullptr) return std::nullopt;
  // Copying by the resource's size keeps zero bytes inside the data.
  return std::string(static_cast<const char*>(bytes), SizeofResource(program, found));
}

}  // namespace platform
