/*
 * Copies a raw data resource of the given module into a file; the result is false when the
 * resource is missing, cannot be loaded or cannot be written.
 */
#include "setup/qexstub/win32/logo_resource.h"

#include <string_view>

#include "platform/win32/win32_file_system.h"

namespace qex {

bool WriteLogoResource(const std::string& file_name, HMODULE module) {
  HRSRC resource = FindResourceA(module, "ANTIVB", RT_RCDATA);
  if (resource == nullptr) return false;
  HGLOBAL loaded = LoadResource(module, resource);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return false;
  // The length comes from the resource, so zero bytes inside the data do not cut it short.
  const std::string_view logo(static_cast<const char*>(bytes), SizeofResource(module, resource));
  return platform::Win32FileSystem().WriteFile(file_name, logo);
}

}  // namespace qex
