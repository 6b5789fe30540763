/*
 * Creates folder trees and reads volume data through the wide Windows calls, for paths held as
 * UTF-16. CreateWideFolderTree works by recursion and the class method forwards to it; Volume
 * stands alone.
 */
#include "platform/win32/win32_wide_files.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace platform {
namespace {

bool IsFolderWide(const std::u16string& path) {
  // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would pass
  // as a folder.
  const DWORD attributes = GetFileAttributesW(AsWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool CreateWideFolderTree(const std::u16string& path) {
  std::u16string folder = path;
  while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
  if (folder.empty()) return false;
  if (IsFolderWide(folder)) return true;
  const size_t cut = folder.find_last_of(u"\\/");
  // For C:\a\b the recursion makes C:\a first and stops there, as the parent C: is a bare drive.
  // The parent's result is ignored, because the creation below decides.
  if (cut != std::u16string::npos && cut > 0) {
    const std::u16string parent = folder.substr(0, cut);
    const bool drive_root = parent.size() == 2 && parent[1] == u':';
    if (!drive_root) CreateWideFolderTree(parent);
  }
  // A failed creation still counts if the folder is there, for instance because another process
  // made it meanwhile.
  return CreateDirectoryW(AsWide(folder).c_str(), nullptr) || IsFolderWide(folder);
}

bool Win32WideFiles::CreateFolderTree(const std::u16string& path) {
  return CreateWideFolderTree(path);
}

std::optional<VolumeInformation> Win32WideFiles::Volume(const std::u16string& root) {
  constexpr DWORD kNameChars = 261;
  wchar_t name[kNameChars] = {};
  wchar_t file_system[kNameChars] = {};
  DWORD serial = 0;
  DWORD max_component = 0;
  DWORD flags = 0;
  if (!GetVolumeInformationW(AsWide(root).c_str(), name, kNameChars, &serial, &max_component,
                             &flags, file_system, kNameChars)) {
    return std::nullopt;
  }
  // The names end at their terminators inside the buffers.
  return VolumeInformation{AsUtf16(name), serial, max_component, flags, AsUtf16(file_system)};
}

}  // namespace platform
