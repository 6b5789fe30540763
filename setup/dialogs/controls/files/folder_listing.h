#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/shell_namespace.h"

namespace qex {

// What the file, folder, drive and filter controls list, read through the file system.

// A folder as the controls hand it on: without a trailing backslash, but for a drive's root.
std::string FolderPathText(std::string_view folder);

// A line of a directory list.
struct DirectoryEntry {
  // As shown: the root ("C:\") or the folder's name.
  std::string Name;
  // The folder (FolderPathText).
  std::string Path;
  // The indentation: the root 0, each folder one deeper than its parent.
  int Level = 0;
  // On the path from the root to the folder shown; the last open one is that folder.
  bool Open = false;
};

// A directory list showing `folder`: the folders from its drive's root down to it (open), then
// its subfolders (closed) sorted by name in any case. Hidden and system folders are left out.
// Empty for an empty folder.
std::vector<DirectoryEntry> DirectoryListEntries(platform::FileSystem& fs, std::string_view folder);
// The index of the folder shown (the last open entry); -1 when there is none.
int CurrentDirectoryEntry(const std::vector<DirectoryEntry>& entries);

// The names of the files in `folder` that match the mask (patterns separated by ";"), each once,
// sorted by name in any case. `file_type` is the file list's FileType set ("[ftNormal]"): a file
// is listed for ftNormal when it is neither hidden nor system, and for ftReadOnly, ftHidden,
// ftSystem and ftArchive when it has that attribute.
std::vector<std::string> FileListEntries(platform::FileSystem& fs, std::string_view folder,
                                         std::string_view mask, std::string_view file_type);

// One choice of a filter combo: "Text files (*.txt)|*.txt|All files (*.*)|*.*" holds two. A
// last description without a mask is left out.
struct FilterEntry {
  std::string Description;
  std::string Mask;
};
std::vector<FilterEntry> ReadFileFilter(std::string_view filter);

// A drive combo's line for a drive: its letter (lower case unless `upper_case`, the combo's
// TextCase) and ":", then the volume's label in brackets when it has one. Its first character
// is the drive letter the combo hands on.
std::string DriveEntryText(const platform::DriveItem& drive, bool upper_case);

}  // namespace qex
