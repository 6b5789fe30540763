/*
 * Thin file and folder helpers over the platform::FileSystem seam, which keeps them testable
 * without a disk. Most pass one query on and turn a failed one into 0, an empty string or false.
 * The folder deletion and GetLongPath do more: both are recursive, the first walking down the tree
 * and the second working up to the drive and rebuilding the path on the way back.
 */
#include "setup/system/file_utilities.h"

#include "setup/text/path_texts.h"

namespace qex {
namespace {

bool IsDots(const std::string& name) { return name == "." || name == ".."; }

}  // namespace

// The switch to ANSI has to come before the folders are created, and it is not undone here.
bool ForceDirectoriesAnsi(platform::FileSystem& fs, const std::string& path) {
  fs.SetFileApisToAnsi();
  return fs.CreateFolderTree(path);
}

bool WideFileExists(platform::FileSystem& fs, const std::u16string& path) {
  auto attributes = fs.AttributesWide(path);
  return attributes && (*attributes & platform::kFileAttributeDirectory) == 0;
}

// The query is made for the drive part alone: "C:\Program Files\x" asks about "C:", and
// "\\srv\share\dir\x" about "\\srv\share".
uint64_t GetDriveFreeSpace(platform::FileSystem& fs, const std::string& path) {
  return fs.FreeBytesForCaller(ExtractFileDrive(path)).value_or(0);
}

uint64_t GetDriveTotalSpace(platform::FileSystem& fs, const std::string& path) {
  return fs.TotalBytes(ExtractFileDrive(path)).value_or(0);
}

void DeleteFolderContents(platform::FileSystem& fs, const std::string& folder, bool recurse) {
  const std::string base = AddBackslash(folder);
  for (const platform::FoundEntry& entry : fs.Find(base + "*.*")) {
    const std::string path = base + entry.name;
    if ((entry.attributes & platform::kFileAttributeDirectory) == 0) {
      // Windows refuses to delete a read-only file, so the attributes are reset first.
      fs.SetAttributes(path, platform::kFileAttributeNormal);
      fs.RemoveFile(path);
    } else if (recurse && !IsDots(entry.name)) {
      // Descending into a junction or symbolic link would delete the files of its target. Skipping
      // the descent leaves RemoveFolder to take away the link alone.
      if ((entry.attributes & platform::kFileAttributeReparsePoint) == 0) {
        DeleteFolderContents(fs, path, true);
      }
      // Comes after the recursive call because a folder must be empty to be removed. If something
      // in it could not be deleted, this fails and the loop goes on with the next entry.
      fs.RemoveFolder(path);
    }
  }
}

bool DeleteFolderTree(platform::FileSystem& fs, const std::string& folder) {
  for (int pass = 0; pass < 3; ++pass) DeleteFolderContents(fs, folder, true);
  return fs.RemoveFolder(RemoveBackslash(folder));
}

bool ScheduleDeleteOnReboot(const platform::Platform& seams, const std::string& file) {
  platform::FileSystem& fs = *seams.file_system;
  if (seams.system_info->IsWindowsNT()) return fs.DeleteOnRestart(file);
  // Windows 9x handles wininit.ini before long file names are available, so the entry needs the
  // short path; without one nothing is written.
  auto short_path = fs.ShortPath(file);
  if (!short_path) return false;
  return fs.WriteIniValue(AddBackslash(seams.shell_folders->WindowsFolder()) + "wininit.ini",
                          "Rename", "NUL", *short_path);
}

void SetNtfsCompression(platform::FileSystem& fs, const std::string& path, bool on) {
  fs.SetCompression(path, on);
}

std::u16string GetLongPathWide(platform::FileSystem& fs, const std::u16string& path, bool check) {
  auto long_path = fs.LongPathWide(path);
  if (!long_path) return std::u16string();
  if (!check) return *long_path;
  auto found = fs.FindWide(*long_path);
  // The search yields a bare name without its folder: a long path "C:\f.txt" gives "f.txt".
  return found.empty() ? std::u16string() : found.front().name;
}

std::string GetShortPath(platform::FileSystem& fs, const std::string& path) {
  return fs.ShortPath(path).value_or("");
}

std::string GetLongPath(platform::FileSystem& fs, const std::string& path) {
  const std::string bare = DequoteFolder(path);
  const std::string folder = ExtractFilePath(bare);
  // Ends the recursion: nothing is left to split off.
  if (folder == bare) return bare;
  const std::string long_folder = GetLongPath(fs, folder);
  // Searching for the path itself finds the one entry it names, and that entry carries the long
  // name. The parent was resolved above, so the name is appended to a folder already in long form.
  for (const platform::FoundEntry& entry : fs.Find(bare)) {
    if (!IsDots(entry.name)) return AddBackslash(long_folder) + entry.name;
  }
  return path;
}

std::u16string AnsiToWideCP(platform::Locale& locale, std::string_view text, uint32_t code_page) {
  return locale.CodePageToUtf16(text, code_page);
}

}  // namespace qex
