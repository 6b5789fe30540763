#include "platform/win32/library_search.h"

#include "platform/win32/system_function.h"

namespace platform {
namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCSTR);

// The search flags of LoadLibraryEx, as systems with SetDefaultDllDirectories know them.
constexpr DWORD kSearchDllLoadDir = 0x00000100;
constexpr DWORD kSearchSystem32 = 0x00000800;

SetDefaultDllDirectoriesFunction DefaultDirectoriesFunction() {
  return SystemFunction<SetDefaultDllDirectoriesFunction>("kernel32.dll",
                                                          "SetDefaultDllDirectories");
}

}  // namespace

void RestrictLibrarySearch() {
  if (auto set_default = DefaultDirectoriesFunction()) {
    if (set_default(kSearchSystem32)) return;
  }
  if (auto set_directory =
          SystemFunction<SetDllDirectoryFunction>("kernel32.dll", "SetDllDirectoryA")) {
    set_directory("");
  }
}

HMODULE LoadSystemLibrary(const char* name) {
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::string path = std::string(folder, length) + "\\" + name;
  // With the search restricted the system folder is searched anyway; elsewhere the library's own
  // folder takes the place of the program's in the standard search.
  return LoadLibraryExA(
      path.c_str(), nullptr,
      DefaultDirectoriesFunction() != nullptr ? 0 : LOAD_WITH_ALTERED_SEARCH_PATH);
}

std::string ProgramFolderFile(const char* name) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string program(path, length > 0 && length < MAX_PATH ? length : 0);
  return program.substr(0, program.find_last_of('\\') + 1) + name;
}

HMODULE LoadLibraryFromPath(const std::string& path) {
  // The library's folder is searched only for a library named by its full path.
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  const std::string file = length > 0 && length < MAX_PATH ? std::string(full, length) : path;
  // Where the search flags are known, the library's folder and the system folder; elsewhere the
  // library's folder takes the place of the program's in the standard search.
  const DWORD flags = DefaultDirectoriesFunction() != nullptr ? kSearchDllLoadDir | kSearchSystem32
                                                              : LOAD_WITH_ALTERED_SEARCH_PATH;
  return LoadLibraryExA(file.c_str(), nullptr, flags);
}

}  // namespace platform
