/*
 * Reads a block of bytes out of the program's own resources, and calls the install and uninstall
 * exports of a library given by name. Install and Uninstall each load the library, look up one
 * export, call it and unload the library again, so they share no state. An empty optional means
 * the export was not called; a value is whatever it returned, failure codes included.
 */
#include "platform/win32/win32_games_explorer.h"

#include <windows.h>

#include <memory>
#include <type_traits>

namespace platform {
namespace {

using GameExplorerInstallA = int32_t(WINAPI*)(const char*, const char*, int32_t);
using GameExplorerUninstallA = int32_t(WINAPI*)(const char*);

struct GameUxLibraryFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using GameUxLibrary = std::unique_ptr<std::remove_pointer_t<HMODULE>, GameUxLibraryFree>;

template <typename Function>
Function GameUxExport(const GameUxLibrary& library, const char* name) {
  // The step through void* avoids compiler warnings about casts between unrelated function types.
  // A missing export stays null, which callers must test.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library.get(), name)));
}

}  // namespace

std::optional<std::string> Win32GamesExplorer::HelperResource() {
  HMODULE program = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceA(program, "GAMEUX", MAKEINTRESOURCEA(10));
  if (found == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(program, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  // The explicit size keeps zero bytes inside the data.
  return std::string(static_cast<const char*>(bytes), SizeofResource(program, found));
}

std::optional<int32_t> Win32GamesExplorer::Install(const std::string& library,
                                                   const std::string& definition,
                                                   const std::string& install_folder,
                                                   int32_t scope) {
  const GameUxLibrary module(LoadLibraryA(library.c_str()));
  if (!module) return std::nullopt;
  const auto install = GameUxExport<GameExplorerInstallA>(module, "GameExplorerInstallA");
  if (install == nullptr) return std::nullopt;
  // The call finishes before `module` is destroyed, so the library stays loaded while its code
  // runs.
  return install(definition.c_str(), install_folder.c_str(), scope);
}

std::optional<int32_t> Win32GamesExplorer::Uninstall(const std::string& library,
                                                     const std::string& definition) {
  const GameUxLibrary module(LoadLibraryA(library.c_str()));
  if (!module) return std::nullopt;
  const auto uninstall = GameUxExport<GameExplorerUninstallA>(module, "GameExplorerUninstallA");
  if (uninstall == nullptr) return std::nullopt;
  return uninstall(definition.c_str());
}

}  // namespace platform
