#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/locale.h"
#include "platform/platform.h"

namespace qex {

// Folders and files as the engine handles them. None of these raises for a missing path.

// Creates the folder with every missing parent, ANSI file names. True when it exists afterwards.
bool ForceDirectoriesAnsi(platform::FileSystem& fs, const std::string& path);
// An existing file (not a folder) at a wide path.
bool WideFileExists(platform::FileSystem& fs, const std::u16string& path);
// Bytes free for the calling user on the drive of the path; 0 when the query fails.
uint64_t GetDriveFreeSpace(platform::FileSystem& fs, const std::string& path);
// Total size in bytes of the drive of the path; 0 when the query fails.
uint64_t GetDriveTotalSpace(platform::FileSystem& fs, const std::string& path);
// Deletes every file of the folder (read-only ones too); with `recurse` also empties and removes
// every subfolder. A subfolder that is a junction or symbolic link is removed as a link: what it
// points to stays. The folder itself stays; failures are skipped.
void DeleteFolderContents(platform::FileSystem& fs, const std::string& folder, bool recurse);
// Empties the folder in three recursive passes, so that a file one pass could not delete (still
// open somewhere) goes in a later one, then removes the folder. True when it is gone.
bool DeleteFolderTree(platform::FileSystem& fs, const std::string& folder);
// Has the file deleted when Windows restarts. True when that was recorded.
bool ScheduleDeleteOnReboot(const platform::Platform& seams, const std::string& file);
// Switches NTFS compression of a file or folder on or off; a path that does not open is left.
void SetNtfsCompression(platform::FileSystem& fs, const std::string& path, bool on);
// The long form of a wide path; empty when it cannot be given. With `check` the path is searched
// and the name found is returned (empty when nothing is found).
std::u16string GetLongPathWide(platform::FileSystem& fs, const std::u16string& path, bool check);
// The system's short (8.3) form of an existing path; empty when it cannot be had.
std::string GetShortPath(platform::FileSystem& fs, const std::string& path);
// The long form of a path, quotes and one trailing "\" removed, rebuilt from the drive down with
// the names the folders hold. A component that cannot be found ends the rebuilding: that level
// gives the path it received unchanged.
std::string GetLongPath(platform::FileSystem& fs, const std::string& path);
// Text of the given code page as UTF-16.
std::u16string AnsiToWideCP(platform::Locale& locale, std::string_view text, uint32_t code_page);

}  // namespace qex
