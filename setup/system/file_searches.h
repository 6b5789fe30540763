#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/locale.h"
#include "platform/platform.h"

namespace qex {

// Searches of the file system. A pattern is a folder, "\" and a mask with * and ?. With
// `recurse` the results of the subfolders come before the folder's own; junctions and symbolic
// links to folders are not followed. Missing folders give empty lists.

// Full paths of the files (not folders) matching the pattern; subfolders are searched with the
// same mask.
std::vector<std::string> ListFiles(platform::FileSystem& fs, const std::string& pattern,
                                   bool recurse);
// Full paths (no trailing "\") of the subfolders; with `recurse` each subfolder's own subfolders
// come before it.
std::vector<std::string> ListSubfolders(platform::FileSystem& fs, const std::string& folder,
                                        bool recurse);
// The same search as ListFiles.
std::vector<std::string> FindFilesRecursive(platform::FileSystem& fs, const std::string& pattern,
                                            bool recurse);
// The same walk with the wide find functions, so that names outside the ANSI code page are
// found; each file is given as its 8.3 short path.
std::vector<std::string> FindFilesShortPaths(platform::FileSystem& fs, platform::Locale& locale,
                                             const std::string& pattern, bool recurse);

// Every file and subfolder below `folder` is found under the name the ANSI search gives it: none
// has a name outside the ANSI code page (such a name comes back with "?" in it).
bool AnsiSearchReachesAll(platform::FileSystem& fs, const std::string& folder);

// The files below `folder` (given with its trailing "\"), with the wide find functions, as paths
// relative to it; each subfolder's files come before the folder's own.
std::vector<std::u16string> ListFilesWide(platform::FileSystem& fs, const std::u16string& folder);
// The subfolders below `folder` (given with its trailing "\") as relative paths, each one's own
// subfolders before it.
std::vector<std::u16string> ListSubfoldersWide(platform::FileSystem& fs,
                                               const std::u16string& folder);

}  // namespace qex
