#include "setup/system/shell_folder_paths.h"

#include <optional>

#include "setup/system/file_checks.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

constexpr uint32_t kKeyWow64_64Key = 0x100;
constexpr uint32_t kKeyWow64_32Key = 0x200;

// The ANSI path cannot stand for the folder: the wide one is needed.
bool NeedsWidePath(platform::FileSystem& fs, const std::string& path) {
  return path.find('?') != std::string::npos || !DirectoryExistsAnsi(fs, path);
}

// The registry view of the package's platform: none on a system without views.
uint32_t PackageRegistryView(RunContext& ctx) {
  if (!ctx.seams.system_info->IsWow64()) return 0;
  return ctx.Views.PackagePlatform == "Win32" ? kKeyWow64_32Key : kKeyWow64_64Key;
}

// Gives the ANSI path unless it cannot stand for the folder and the wide path has a short form.
// True when either path was given.
template <typename WidePath>
bool WithWideFallback(platform::FileSystem& fs, const std::optional<std::string>& ansi,
                      WidePath wide_path, std::string& path) {
  path = ansi.value_or(std::string());
  if (ansi && !NeedsWidePath(fs, *ansi)) return true;
  if (auto wide = wide_path()) {
    if (auto short_path = fs.ShortPathWide(*wide)) {
      path = *short_path;
      return true;
    }
  }
  return ansi.has_value();
}

}  // namespace

bool GetShellFolderPath(const platform::Platform& seams, int csidl, std::string& path) {
  platform::ShellFolders& shell = *seams.shell_folders;
  return WithWideFallback(
      *seams.file_system, shell.FolderPath(csidl),
      [&shell, csidl] { return shell.FolderPathWide(csidl); }, path);
}

bool PathFromIDListSafe(const platform::Platform& seams, platform::ItemIdList list,
                        std::string& buffer) {
  platform::ShellFolders& shell = *seams.shell_folders;
  auto ansi = shell.PathFromIdList(list);
  if (!seams.system_info->IsWindowsNT()) {
    buffer = ansi.value_or(std::string());
    return ansi.has_value();
  }
  return WithWideFallback(
      *seams.file_system, ansi, [&shell, list] { return shell.PathFromIdListWide(list); }, buffer);
}

std::string GetSpecialFolderPath(RunContext& ctx, int csidl) {
  if (csidl == kCsidlProgramFiles || csidl == kCsidlProgramFilesCommon) {
    const char* value = csidl == kCsidlProgramFiles ? "ProgramFilesDir" : "CommonFilesDir";
    auto folder = ctx.seams.shell_folders->CurrentVersionFolder(value, PackageRegistryView(ctx));
    if (folder && !folder->empty()) return AddBackslash(*folder);
  }
  std::string path;
  GetShellFolderPath(ctx.seams, csidl, path);
  return AddBackslash(path);
}

bool BrowseForFolder(platform::Ui& ui, const std::string& title, const std::string& root_folder,
                     std::string& folder, platform::WindowHandle owner) {
  auto picked = ui.BrowseForFolder(title, root_folder, owner);
  if (!picked) return false;
  folder = *picked;
  return true;
}

}  // namespace qex
