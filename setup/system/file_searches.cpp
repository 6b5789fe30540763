/*
 * Walks folder trees through the ANSI or the wide find functions and collects paths. The public
 * functions create the result list and hand it to a recursive walker, which appends to it. Each
 * walker goes into the subfolders before it adds a folder's own matches, and that gives the order
 * callers see. Links to folders are not entered, which also keeps a link to a parent folder from
 * causing an endless walk.
 */
#include "setup/system/file_searches.h"

#include <algorithm>

#include "setup/text/path_texts.h"

namespace qex {
namespace {

bool IsFolder(uint32_t attributes) { return (attributes & platform::kFileAttributeDirectory) != 0; }

// A folder to descend into: no link to elsewhere.
bool IsPlainFolder(uint32_t attributes) {
  return IsFolder(attributes) && (attributes & platform::kFileAttributeReparsePoint) == 0;
}

// True for "." and "..", the entries for the folder itself and its parent; without this check a
// walk would enter the same folder again and again. A template, as it serves narrow and wide
// names.
template <typename Text>
bool IsDots(const Text& name) {
  return name.size() <= 2 && !name.empty() && name.find_first_not_of('.') == Text::npos;
}

// The subfolders of a folder (given with its trailing "\") with their attributes.
std::vector<platform::FoundEntry> Subfolders(platform::FileSystem& fs, const std::string& base) {
  std::vector<platform::FoundEntry> subfolders;
  for (platform::FoundEntry& entry : fs.Find(base + "*.*")) {
    if (IsFolder(entry.attributes) && !IsDots(entry.name)) subfolders.push_back(std::move(entry));
  }
  return subfolders;
}

void AppendOwnFiles(platform::FileSystem& fs, const std::string& pattern,
                    std::vector<std::string>& out) {
  // The search returns bare names, so the folder part of the pattern is put back in front.
  const std::string base = ExtractFilePath(pattern);
  for (const platform::FoundEntry& entry : fs.Find(pattern)) {
    if (!IsFolder(entry.attributes)) out.push_back(base + entry.name);
  }
}

// The mask is split off and joined to each subfolder: C:\r\*.txt searches C:\r\a\*.txt for
// subfolder a. Subfolders are listed separately, as their names need not match the mask.
void WalkAnsi(platform::FileSystem& fs, const std::string& pattern, bool recurse,
              std::vector<std::string>& out) {
  const std::string base = ExtractFilePath(pattern);
  if (recurse) {
    const std::string mask = ExtractFileName(pattern);
    for (const platform::FoundEntry& sub : Subfolders(fs, base)) {
      if (IsPlainFolder(sub.attributes)) WalkAnsi(fs, base + sub.name + "\\" + mask, true, out);
    }
  }
  AppendOwnFiles(fs, pattern, out);
}

// `base` must end with a backslash, since masks and names are appended directly.
void WalkWide(platform::FileSystem& fs, const std::u16string& base, const std::u16string& mask,
              bool recurse, std::vector<std::string>& out) {
  if (recurse) {
    for (const platform::FoundEntryWide& entry : fs.FindWide(base + u"*.*")) {
      if (IsPlainFolder(entry.attributes) && !IsDots(entry.name)) {
        WalkWide(fs, base + entry.name + u"\\", mask, true, out);
      }
    }
  }
  for (const platform::FoundEntryWide& entry : fs.FindWide(base + mask)) {
    if (IsFolder(entry.attributes)) continue;
    // A file whose short path cannot be had is left out of the result.
    if (auto short_path = fs.ShortPathWide(base + entry.name)) out.push_back(*short_path);
  }
}

// Relative paths below `base` + `relative`: files, or with `folders` the subfolders.
void WalkWideRelative(platform::FileSystem& fs, const std::u16string& base,
                      const std::u16string& relative, bool folders,
                      std::vector<std::u16string>& out) {
  // One listing serves both passes: first the folders to descend into, then the files.
  const std::vector<platform::FoundEntryWide> entries = fs.FindWide(base + relative + u"*");
  for (const platform::FoundEntryWide& entry : entries) {
    // Links to folders are skipped before the listing below, so unlike in ListSubfoldersInto they
    // are missing from the result too.
    if (!IsPlainFolder(entry.attributes) || IsDots(entry.name)) continue;
    WalkWideRelative(fs, base, relative + entry.name + u"\\", folders, out);
    // Added after the recursive call, so a\aa comes before a. A caller that deletes folders in
    // list order therefore meets the inner ones first.
    if (folders) out.push_back(relative + entry.name);
  }
  if (folders) return;
  for (const platform::FoundEntryWide& entry : entries) {
    if (!IsFolder(entry.attributes)) out.push_back(relative + entry.name);
  }
}

void ListSubfoldersInto(platform::FileSystem& fs, const std::string& folder, bool recurse,
                        std::vector<std::string>& out) {
  const std::string base = AddBackslash(folder);
  for (const platform::FoundEntry& sub : Subfolders(fs, base)) {
    const std::string path = base + sub.name;
    // A link is not walked but is still listed by the next line.
    if (recurse && IsPlainFolder(sub.attributes)) ListSubfoldersInto(fs, path, true, out);
    out.push_back(path);
  }
}

}  // namespace

std::vector<std::string> ListFiles(platform::FileSystem& fs, const std::string& pattern,
                                   bool recurse) {
  std::vector<std::string> files;
  WalkAnsi(fs, pattern, recurse, files);
  return files;
}

std::vector<std::string> ListSubfolders(platform::FileSystem& fs, const std::string& folder,
                                        bool recurse) {
  std::vector<std::string> subfolders;
  ListSubfoldersInto(fs, folder, recurse, subfolders);
  return subfolders;
}

std::vector<std::string> FindFilesRecursive(platform::FileSystem& fs, const std::string& pattern,
                                            bool recurse) {
  return ListFiles(fs, pattern, recurse);
}

std::vector<std::string> FindFilesShortPaths(platform::FileSystem& fs, platform::Locale& locale,
                                             const std::string& pattern, bool recurse) {
  std::vector<std::string> files;
  WalkWide(fs, locale.AnsiToUtf16(ExtractFilePath(pattern)),
           locale.AnsiToUtf16(ExtractFileName(pattern)), recurse, files);
  return files;
}

// Lists by the ANSI search, then asks for the attributes of each path found; one failure gives
// false. An empty folder gives true.
bool AnsiSearchReachesAll(platform::FileSystem& fs, const std::string& folder) {
  const auto reached = [&fs](const std::string& path) { return fs.Attributes(path).has_value(); };
  const std::vector<std::string> files = ListFiles(fs, AddBackslash(folder) + "*", true);
  // Folders are checked on their own because an empty one appears in no file's path.
  const std::vector<std::string> folders = ListSubfolders(fs, folder, true);
  return std::all_of(files.begin(), files.end(), reached) &&
         std::all_of(folders.begin(), folders.end(), reached);
}

std::vector<std::u16string> ListFilesWide(platform::FileSystem& fs, const std::u16string& folder) {
  std::vector<std::u16string> files;
  // `relative` starts empty and grows by one name and a backslash at each level, so the results
  // leave out `folder` itself.
  WalkWideRelative(fs, folder, u"", false, files);
  return files;
}

std::vector<std::u16string> ListSubfoldersWide(platform::FileSystem& fs,
                                               const std::u16string& folder) {
  std::vector<std::u16string> subfolders;
  WalkWideRelative(fs, folder, u"", true, subfolders);
  return subfolders;
}

}  // namespace qex
