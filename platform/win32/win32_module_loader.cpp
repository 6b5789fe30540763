/*
 * Loads libraries, looks up and calls their exports by name, and frees them again. Load returns
 * the module as a Handle, which the other methods cast back; a module stays loaded until it is
 * passed to Free.
 */
#include "platform/win32/win32_module_loader.h"

#include <windows.h>

#include "platform/win32/buffer_text.h"
#include "platform/win32/wide_text.h"

namespace platform {

namespace {

using Procedure = void (*)();

HMODULE AsModule(ModuleLoader::Handle module) { return reinterpret_cast<HMODULE>(module); }

Procedure FindProcedure(ModuleLoader::Handle module, const std::string& name) {
  return reinterpret_cast<Procedure>(
      reinterpret_cast<void*>(GetProcAddress(AsModule(module), name.c_str())));
}

// Windows allocates the message buffer, so it is released with LocalFree. Inserts are ignored
// because there are no arguments for them, and the line break that ends system messages is
// trimmed.
std::string SystemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = BufferText(buffer, length, length);
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
    text.pop_back();
  }
  return ToUtf8(text);
}

}  // namespace

ModuleLoader::LoadResult Win32ModuleLoader::Load(const std::string& file_name) {
  // The error mode belongs to the whole process. It keeps Windows from showing its own error box
  // during the load and is put back right after.
  const UINT previous_mode = SetErrorMode(SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS);
  HMODULE module = LoadLibraryW(ToWide(file_name, CP_UTF8).c_str());
  // The error is read before SetErrorMode, as a later call may overwrite it.
  const DWORD error = GetLastError();
  SetErrorMode(previous_mode);
  if (module == nullptr) return {0, SystemMessage(error)};
  return {reinterpret_cast<Handle>(module), {}};
}

bool Win32ModuleLoader::HasProcedure(Handle module, const std::string& name) {
  return FindProcedure(module, name) != nullptr;
}

bool Win32ModuleLoader::CallProcedure(Handle module, const std::string& name) {
  const Procedure procedure = FindProcedure(module, name);
  if (procedure == nullptr) return false;
  // The export is called with no arguments, and whatever it returns is ignored; true says only
  // that it was found and came back.
  procedure();
  return true;
}

void Win32ModuleLoader::Free(Handle module) { FreeLibrary(AsModule(module)); }

}  // namespace platform
