/*
 * Finds folders for the engine cache, for new products and for an installed product from
 * variables, the registry and the shell folders. The cache root is looked for in a fixed order:
 * the override variable, the registered package folder, then application data. An installed
 * product is found through its uninstall command, whose program path gives the folder. Failed
 * registry and shell lookups come back as empty text, which is what moves the callers on to their
 * next choice.
 */
#include "setup/run/engine_cache.h"

#include <memory>

#include "setup/system/file_checks.h"
#include "setup/system/registry_data.h"
#include "setup/system/shell_folder_paths.h"
#include "setup/system/system_information.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr int kCsidlPersonal = 0x05;
constexpr int kCsidlDesktopDirectory = 0x10;
constexpr int kCsidlAppData = 0x1A;
constexpr int kCsidlLocalAppData = 0x1C;
constexpr int kCsidlCommonAppData = 0x23;

// Reports through `key_exists` whether the key opened, so a missing key can be told from an empty
// or non-text default value; all of these return empty text.
std::string ReadDefaultText(platform::Registry& registry, uint32_t view_flag,
                            platform::RootKey root, const std::string& path, bool& key_exists) {
  std::unique_ptr<platform::RegistryKey> key;
  key_exists =
      registry.OpenKey(root, path, platform::kKeyRead | view_flag, key) == platform::kErrorSuccess;
  if (!key_exists) return std::string();
  platform::RegistryValue value;
  if (key->QueryValue("", value) != platform::kErrorSuccess) return std::string();
  if (value.type != platform::kRegSz && value.type != platform::kRegExpandSz) return std::string();
  return WithoutTerminatingNul(value.data);
}

std::string ShellFolder(const platform::Platform& seams, int csidl) {
  std::string path;
  if (!GetShellFolderPath(seams, csidl, path)) return std::string();
  return path;
}

}  // namespace

std::string GetApplicationDataRoot(RunContext& ctx, bool all_users) {
  // Windows 9x has one answer for both kinds of install, so `all_users` is ignored here.
  if (!ctx.seams.system_info->IsWindowsNT()) {
    return GetSpecialFolderPath(ctx, kCsidlProgramFilesCommon);
  }
  std::string folder = ShellFolder(ctx.seams, all_users ? kCsidlCommonAppData : kCsidlLocalAppData);
  if (folder.empty()) folder = ShellFolder(ctx.seams, kCsidlAppData);
  if (folder.empty()) {
    std::string desktop = RemoveBackslash(ShellFolder(ctx.seams, kCsidlDesktopDirectory));
    folder = ExtractFilePath(desktop) + "Application Data\\";
  }
  return AddBackslash(folder);
}

std::string GetRegisteredPackageFolder(RunContext& ctx) {
  const std::string path = std::string(kIdentCacheKey) + ctx.Script.ProductCode;
  bool key_exists = false;
  std::string folder = ReadDefaultText(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                       platform::RootKey::kLocalMachine, path, key_exists);
  // The machine-wide entry counts only while its folder exists; the per-user value below is
  // returned as read.
  if (key_exists && !folder.empty() && DirectoryExistsAnsi(*ctx.seams.file_system, folder))
    return folder;
  return ReadDefaultText(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                         platform::RootKey::kCurrentUser, path, key_exists);
}

std::string GetEngineCacheRoot(RunContext& ctx, bool all_users) {
  std::string override_cache = GetVariable(ctx.VariableStore, "OVERRIDECACHE");
  if (!override_cache.empty()) return AddBackslash(override_cache);
  // The trailing backslash has to go, or the file name compared below would be empty. With package
  // code {P}, "D:\Cache\{P}\" becomes "D:\Cache\{P}" and the root is "D:\Cache\".
  std::string registered = RemoveBackslash(GetRegisteredPackageFolder(ctx));
  if (!registered.empty() && !ctx.Script.PackageCode.empty() &&
      SameTextAscii(ExtractFileName(registered), ctx.Script.PackageCode)) {
    return ExtractFilePath(registered);
  }
  return GetApplicationDataRoot(ctx, all_users);
}

std::string ReadUninstallCommand(platform::Registry& registry, uint32_t view_flag,
                                 platform::RootKey root, const std::string& title) {
  std::unique_ptr<platform::RegistryKey> key;
  const std::string path = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + title;
  if (registry.OpenKey(root, path, platform::kKeyRead | view_flag, key) !=
      platform::kErrorSuccess) {
    return std::string();
  }
  platform::RegistryValue value;
  if (key->QueryValue("UninstallString", value) != platform::kErrorSuccess) return std::string();
  return WithoutTerminatingNul(value.data);
}

bool DefaultAllUsers(platform::SystemInfo& info) {
  return info.IsWindowsNT() && sys_info::HasAdminRights(info);
}

std::string DefaultTargetRoot(RunContext& ctx) {
  if (!ctx.seams.system_info->IsWindowsNT() || sys_info::HasAdminRights(*ctx.seams.system_info)) {
    return GetSpecialFolderPath(ctx, kCsidlProgramFiles);
  }
  std::string documents = RemoveBackslash(ShellFolder(ctx.seams, kCsidlPersonal));
  return AddBackslash(ExtractFilePath(documents));
}

std::string InstalledSetupFolder(RunContext& ctx) {
  const bool machine = TextToBool(GetVariable(ctx.VariableStore, "ALLUSERS")) ||
                       !ctx.seams.system_info->IsWindowsNT();
  const platform::RootKey root =
      machine ? platform::RootKey::kLocalMachine : platform::RootKey::kCurrentUser;
  std::string folder =
      InstalledFolderOf(ReadUninstallCommand(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root,
                                             GetVariable(ctx.VariableStore, "TITLE")));
  // The override wins even when no uninstall command was found.
  if (!ctx.FolderOverride.empty()) folder = AddBackslash(ctx.FolderOverride);
  return folder;
}

std::string InstalledFolderOf(const std::string& uninstall_command) {
  std::string command = uninstall_command;
  const size_t first = command.find('"');
  if (first != std::string::npos) {
    command.erase(first, 1);
    // Erasing the opening quote moved the path's first character to `first`, so this search finds
    // the closing quote. `"C:\App\setup.exe" /x` is cut to C:\App\setup.exe, and the folder is
    // C:\App\.
    const size_t next = command.find('"', first);
    if (next != std::string::npos) command.erase(next);
  }
  if (command.empty()) return "";
  return AddBackslash(ExtractFilePath(command));
}

}  // namespace qex
