/*
 * Turns folder paths, masks and filter strings into the entries the browsing controls show. The
 * two listing functions query the file system they are given on each call and keep nothing in
 * between. A directory listing holds the open folders from the root down, then the closed
 * subfolders of the last one, and CurrentDirectoryEntry depends on that order. A file listing runs
 * one search per mask pattern, filters by attributes, then sorts and removes duplicates.
 */
#include "setup/dialogs/controls/files/folder_listing.h"

#include <algorithm>

#include "setup/text/path_texts.h"
#include "setup/text/text.h"

namespace qex {
namespace {

bool LessInAnyCase(const std::string& a, const std::string& b) {
  return AsciiLowerCase(a) < AsciiLowerCase(b);
}

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

// The patterns of a mask, "*.txt;*.log" (spaces around them dropped).
std::vector<std::string> MaskPatterns(std::string_view mask) {
  std::vector<std::string> patterns;
  size_t start = 0;
  // The <= allows a last pass at the very end, as in "*.txt;", whose empty final pattern is
  // dropped below. Without a further separator, end becomes the mask's size and the next start
  // lies past it.
  while (start <= mask.size()) {
    const size_t end = std::min(mask.find(';', start), mask.size());
    std::string pattern = Trim(mask.substr(start, end - start));
    if (!pattern.empty()) patterns.push_back(std::move(pattern));
    start = end + 1;
  }
  return patterns;
}

bool HasFileType(std::string_view file_type, std::string_view type) {
  std::string_view rest = file_type;
  while (!rest.empty()) {
    const size_t at = rest.find(type);
    if (at == std::string_view::npos) return false;
    const size_t after = at + type.size();
    // A match counts only as a whole name between brackets, commas or the ends of the text:
    // ftNormal in "[ftHidden,ftNormal]" has a comma before it and a bracket after. A partial match
    // is skipped and the search goes on behind it.
    if ((at == 0 || rest[at - 1] == '[' || rest[at - 1] == ',') &&
        (after == rest.size() || rest[after] == ']' || rest[after] == ',')) {
      return true;
    }
    rest.remove_prefix(after);
  }
  return false;
}

}  // namespace

std::string FolderPathText(std::string_view folder) {
  std::string path(folder);
  // "C:\Data\" loses its backslash, but "C:\" keeps it, since "C:" alone would mean the drive's
  // current folder. A lone "\" and an empty text stay as they are.
  while (path.size() > 1 && path.back() == '\\' && !(path.size() == 3 && path[1] == ':')) {
    path.pop_back();
  }
  if (path.size() == 2 && path[1] == ':') path += '\\';
  return path;
}

std::vector<DirectoryEntry> DirectoryListEntries(platform::FileSystem& fs,
                                                 std::string_view folder) {
  std::vector<DirectoryEntry> entries;
  const std::string path = FolderPathText(folder);
  if (path.empty()) return entries;
  const std::string root = AddBackslash(ExtractFileDrive(path));
  // Without a drive, walked stays empty and the whole path becomes the single open entry, with no
  // walk through its parts.
  std::string walked = root.size() > 1 ? root : std::string();
  entries.push_back({walked.empty() ? path : root, walked.empty() ? path : root, 0, true});
  if (!walked.empty() && path.size() > root.size()) {
    std::string_view rest = std::string_view(path).substr(root.size());
    while (!rest.empty()) {
      const size_t end = std::min(rest.find('\\'), rest.size());
      const std::string name(rest.substr(0, end));
      // The min keeps the cut within the text when the last name has no backslash after it.
      rest.remove_prefix(std::min(end + 1, rest.size()));
      if (name.empty()) continue;
      walked = AddBackslash(walked) + name;
      // The level is the number of entries so far: for "C:\Data\Docs" the root is 0, Data 1 and
      // Docs 2.
      entries.push_back({name, walked, static_cast<int>(entries.size()), true});
    }
  }
  // Taken before subfolders are added, so they all share the level just below the current folder.
  const int level = static_cast<int>(entries.size());
  std::vector<std::string> subfolders;
  for (const platform::FoundEntry& found : fs.Find(AddBackslash(path) + "*")) {
    if ((found.attributes & platform::kFileAttributeDirectory) == 0 || IsDotEntry(found.name)) {
      continue;
    }
    if (found.attributes & (platform::kFileAttributeHidden | platform::kFileAttributeSystem)) {
      continue;
    }
    subfolders.push_back(found.name);
  }
  std::sort(subfolders.begin(), subfolders.end(), LessInAnyCase);
  for (const std::string& name : subfolders) {
    entries.push_back({name, AddBackslash(path) + name, level, false});
  }
  return entries;
}

int CurrentDirectoryEntry(const std::vector<DirectoryEntry>& entries) {
  // Stays -1 for an empty list; otherwise it ends on the last entry of the leading open run.
  int current = -1;
  for (size_t i = 0; i < entries.size() && entries[i].Open; ++i) current = static_cast<int>(i);
  return current;
}

std::vector<std::string> FileListEntries(platform::FileSystem& fs, std::string_view folder,
                                         std::string_view mask, std::string_view file_type) {
  std::vector<std::string> names;
  if (folder.empty()) return names;
  const bool normal = HasFileType(file_type, "ftNormal");
  const uint32_t wanted =
      (HasFileType(file_type, "ftReadOnly") ? platform::kFileAttributeReadOnly : 0) |
      (HasFileType(file_type, "ftHidden") ? platform::kFileAttributeHidden : 0) |
      (HasFileType(file_type, "ftSystem") ? platform::kFileAttributeSystem : 0) |
      (HasFileType(file_type, "ftArchive") ? platform::kFileAttributeArchive : 0);
  constexpr uint32_t kHiddenOrSystem =
      platform::kFileAttributeHidden | platform::kFileAttributeSystem;
  for (const std::string& pattern : MaskPatterns(mask)) {
    for (const platform::FoundEntry& found : fs.Find(AddBackslash(folder) + pattern)) {
      if (found.attributes & platform::kFileAttributeDirectory) continue;
      // Normal means neither hidden nor system. Beyond that, one wanted attribute is enough, so a
      // hidden read-only file is listed for ftReadOnly alone. With "[]" both halves are false.
      const bool listed =
          (normal && (found.attributes & kHiddenOrSystem) == 0) || (found.attributes & wanted);
      if (listed) names.push_back(found.name);
    }
  }
  // Sorting must come first, as std::unique removes only neighbours. Both comparisons ignore ASCII
  // case, so a file found by two patterns ends up next to its double.
  std::sort(names.begin(), names.end(), LessInAnyCase);
  names.erase(
      std::unique(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return SameTextAscii(a, b); }),
      names.end());
  return names;
}

std::vector<FilterEntry> ReadFileFilter(std::string_view filter) {
  std::vector<FilterEntry> entries;
  std::vector<std::string> parts;
  size_t start = 0;
  // The test for an empty filter prevents a single empty part.
  while (start <= filter.size() && !filter.empty()) {
    const size_t end = std::min(filter.find('|', start), filter.size());
    parts.emplace_back(filter.substr(start, end - start));
    start = end + 1;
  }
  // Parts are taken in pairs of description and mask; a last part without a partner is left out.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) entries.push_back({parts[i], parts[i + 1]});
  return entries;
}

std::string DriveEntryText(const platform::DriveItem& drive, bool upper_case) {
  // Only the letter changes case, not the volume name: 'C' with "System" gives "c: [System]".
  std::string text(1, upper_case ? AsciiUpper(drive.letter) : AsciiLower(drive.letter));
  text += ':';
  if (!drive.volume_name.empty()) text += " [" + drive.volume_name + "]";
  return text;
}

}  // namespace qex
