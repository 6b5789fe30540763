#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The key below HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER whose subkey <product code> names, in its
// default value, the engine cache folder of an installed package.
inline constexpr char kIdentCacheKey[] = "SOFTWARE\\Brannic\\Kestrova\\Ident.Cache\\";

// The package folder registered for the product code: the default value of its Ident.Cache key
// under HKEY_LOCAL_MACHINE, or under HKEY_CURRENT_USER when that key is missing or names no
// existing folder. Empty on any registry failure.
std::string GetRegisteredPackageFolder(RunContext& ctx);

// The root of the engine cache, with a trailing backslash: OVERRIDECACHE when set; else the
// parent of the registered package folder when that folder is named after the package code;
// else the common (all users) or the user's local application-data folder.
std::string GetEngineCacheRoot(RunContext& ctx, bool all_users);

// The common (all users) or the user's local application-data folder, with a trailing
// backslash: on the NT family falling back to the roaming one and then to "Application Data\"
// beside the desktop folder's parent; the common-files folder on Windows 9x.
std::string GetApplicationDataRoot(RunContext& ctx, bool all_users);

// The "UninstallString" of the product titled `title` under the root's
// SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall; empty on any registry failure.
std::string ReadUninstallCommand(platform::Registry& registry, uint32_t view_flag,
                                 platform::RootKey root, const std::string& title);

// Installs for all users by default: administrator rights on the NT family.
bool DefaultAllUsers(platform::SystemInfo& info);

// The folder new products go to by default, with a trailing backslash: the program files folder
// on Windows 9x or with administrator rights, else the parent of the user's documents folder.
std::string DefaultTargetRoot(RunContext& ctx);

// The installed product's folder: the folder of its uninstall command (by TITLE, under
// HKEY_LOCAL_MACHINE for ALLUSERS and on Windows 9x, else HKEY_CURRENT_USER), replaced by the
// /p= folder when the command line gives one; empty when there is none.
std::string InstalledSetupFolder(RunContext& ctx);

// The folder of the installed product's uninstall command, with a trailing backslash: the quoted
// program path when it is quoted, else the whole command; empty when there is none.
std::string InstalledFolderOf(const std::string& uninstall_command);

}  // namespace qex
