/*
 * Builds the add-on's paths by appending fixed names to the shared documents folder; the data
 * file's path is built on the data folder's, so asking for either one also makes that folder.
 */
#include "framework/addon/app_settings.h"

#include "unicode/utf8.h"

namespace framework::addon {
namespace {

// The documents folder shared by all users, made by the shell when missing.
constexpr int kCommonDocuments = 0x002E;
constexpr int kCreateFolder = 0x8000;

}  // namespace

std::string TAppSettings::GetAppFolder() {
  const std::optional<std::u16string> documents =
      shell_folders_.FolderPathWide(kCommonDocuments | kCreateFolder);
  // Without a documents folder the path starts at its backslash: "\Vendula dla TolmDOS".
  return (documents ? unicode::Utf16ToUtf8(*documents) : std::string()) + "\\Vendula dla TolmDOS";
}

std::string TAppSettings::GetDataFolder() {
  std::string folder = GetAppFolder() + "\\Dane";
  ForceFolder(folder);
  return folder;
}

std::string TAppSettings::GetTemplatesFolder() { return GetAppFolder() + "\\Wzorce"; }

std::string TAppSettings::GetDataFileName() { return GetDataFolder() + "\\VenduTolmDOS.dat"; }

void TAppSettings::ForceFolder(const std::string& path) {
  files_.CreateFolderTree(unicode::Utf8ToUtf16(path));
}

}  // namespace framework::addon
