/*
 * Decides whether a folder may be deleted with everything in it. The folder text is first reduced
 * to a normalized absolute path without touching the disk. Each level of that path is then looked
 * up for a junction or link, and last the path is compared with a list of system folders that goes
 * through the same normalization. The outcome is a refusal text, or nullopt when no check objects.
 * The list is matched for equality, so a subfolder of a guarded folder is not refused by it.
 */
#include "setup/statements/programs/protected_folders.h"

#include <vector>

#include "platform/file_system.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// Shell folder identifiers (CSIDL) of the guarded folders.
constexpr int kCsidlProfile = 0x28;
constexpr int kCsidlCommonAppData = 0x23;
constexpr int kCsidlWindows = 0x24;
constexpr int kCsidlSystem = 0x25;
constexpr int kCsidlProgramFiles = 0x26;
constexpr int kCsidlSystemX86 = 0x29;
constexpr int kCsidlProgramFilesX86 = 0x2a;
constexpr int kCsidlProgramFilesCommon = 0x2b;
constexpr uint32_t kRegistry64View = 0x100;
constexpr uint32_t kRegistry32View = 0x200;

// Both slashes separate and empty parts are dropped: "a\\b/" gives "a" and "b". After a trailing
// separator start equals the size, where substr still yields an empty part instead of throwing.
std::vector<std::string> Components(std::string_view text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find_first_of("\\/", start);
    const std::string_view part =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!part.empty()) parts.emplace_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// The list may hold duplicates and empty texts; the caller skips the empty ones. A folder the
// shell does not report is left out.
std::vector<std::string> GuardedFolders(const platform::Platform& seams) {
  std::vector<std::string> folders{seams.shell_folders->WindowsFolder(),
                                   seams.system_info->SystemWow64Folder()};
  for (int csidl :
       {kCsidlWindows, kCsidlSystem, kCsidlSystemX86, kCsidlProgramFiles, kCsidlProgramFilesX86,
        kCsidlProgramFilesCommon, kCsidlCommonAppData, kCsidlProfile}) {
    if (auto folder = seams.shell_folders->FolderPath(csidl)) folders.push_back(*folder);
  }
  // The two views can name different program folders, so both are asked.
  for (uint32_t view : {kRegistry64View, kRegistry32View}) {
    for (const char* value : {"ProgramFilesDir", "CommonFilesDir"}) {
      if (auto folder = seams.shell_folders->CurrentVersionFolder(value, view)) {
        folders.push_back(*folder);
      }
    }
  }
  // The folder that holds every user's profile.
  if (auto profile = seams.shell_folders->FolderPath(kCsidlProfile)) {
    // The trailing backslash must go first: "C:\Users\Name" then yields "C:\Users\" and not the
    // profile itself.
    folders.push_back(ExtractFilePath(RemoveBackslash(*profile)));
  }
  return folders;
}

}  // namespace

// Works on the text alone: "C:/a/./b/../c" becomes "C:\a\c", while "C:a" is refused because no
// separator follows the colon.
std::optional<std::string> NormalizedAbsolutePath(const std::string& path) {
  auto is_separator = [](char c) { return c == '\\' || c == '/'; };
  auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  std::string root;
  std::vector<std::string> parts;
  if (path.size() >= 3 && is_letter(path[0]) && path[1] == ':' && is_separator(path[2])) {
    root = path.substr(0, 2);
    parts = Components(std::string_view(path).substr(3));
  } else if (path.size() > 2 && is_separator(path[0]) && is_separator(path[1])) {
    // A share: server and share name form the root.
    parts = Components(std::string_view(path).substr(2));
    // The device prefixes "\\.\" and "\\?\" look like shares but name no server.
    if (parts.size() < 2 || parts[0] == "." || parts[0] == "?") return std::nullopt;
    root = "\\\\" + parts[0] + "\\" + parts[1];
    parts.erase(parts.begin(), parts.begin() + 2);
  } else {
    return std::nullopt;
  }
  std::vector<std::string> kept;
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      // "C:\a\..\.." has nothing left to take back at the second "..", so it is refused instead of
      // being held at the root.
      if (kept.empty()) return std::nullopt;
      kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  std::string normalized = root;
  for (const std::string& part : kept) normalized += "\\" + part;
  // Only a bare root ends in a backslash: "C:\a\.." gives "C:\". RefusedDeletionReason recognises
  // roots by that ending.
  return kept.empty() ? normalized + "\\" : normalized;
}

std::optional<std::string> RefusedDeletionReason(const platform::Platform& seams,
                                                 const std::string& folder) {
  const std::optional<std::string> normalized = NormalizedAbsolutePath(folder);
  if (!normalized) return "the folder \"" + folder + "\" is not a full path";
  if (normalized->back() == '\\') return "the folder \"" + folder + "\" is a drive or share root";
  // A junction or link on the way would lead the deletion somewhere else.
  for (std::string path = *normalized; path.size() > 3 && path.back() != '\\';
       path = RemoveBackslash(ExtractFilePath(path))) {
    const std::optional<uint32_t> attributes = seams.file_system->Attributes(path);
    if (attributes && (*attributes & platform::kFileAttributeReparsePoint) != 0) {
      return "the folder \"" + folder + "\" lies in a junction or link";
    }
  }
  for (const std::string& guarded : GuardedFolders(seams)) {
    const std::optional<std::string> guarded_path = NormalizedAbsolutePath(AddBackslash(guarded));
    if (!guarded_path || guarded.empty()) continue;
    // The normalized folder has no trailing backslash at this point, so the guarded one must lose
    // its own before the two can match.
    if (SameTextAscii(RemoveBackslash(*guarded_path), *normalized)) {
      return "the folder \"" + folder + "\" is a system folder";
    }
  }
  return std::nullopt;
}

}  // namespace qex
