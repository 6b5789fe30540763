#pragma once

#include <string>

#include "platform/shell_folders.h"
#include "platform/window_handle.h"
#include "setup/context/run_context.h"

namespace qex {

inline constexpr int kCsidlProgramFiles = 0x26;
inline constexpr int kCsidlProgramFilesCommon = 0x2B;

// Shell folders and item lists as ANSI paths. Where the ANSI path cannot name the folder (it
// holds "?" for a character outside the code page, or names no existing folder), the wide path is
// taken in its 8.3 short form.

// The folder of a CSIDL. True on success.
bool GetShellFolderPath(const platform::Platform& seams, int csidl, std::string& path);
// The file-system path of an item identifier list. True on success.
bool PathFromIDListSafe(const platform::Platform& seams, platform::ItemIdList list,
                        std::string& buffer);
// The folder of a CSIDL with a trailing "\". The program files folders come from the registry, in
// the view of the package's platform.
std::string GetSpecialFolderPath(RunContext& ctx, int csidl);
// The shell's folder picker, limited to `root_folder` unless it is empty. True when the user
// picked a folder.
bool BrowseForFolder(platform::Ui& ui, const std::string& title, const std::string& root_folder,
                     std::string& folder, platform::WindowHandle owner);

}  // namespace qex
