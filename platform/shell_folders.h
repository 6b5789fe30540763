#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A shell item identifier list (a PIDL on Windows), owned by whoever obtained it.
using ItemIdList = const void*;

// Where the shell keeps its special folders.
class ShellFolders {
 public:
  virtual ~ShellFolders() = default;

  // The folder of a CSIDL through shfolder.dll (loaded when needed), ANSI and wide. nullopt when
  // the library or the function is missing or the folder cannot be given.
  virtual std::optional<std::string> FolderPath(int csidl) = 0;
  virtual std::optional<std::u16string> FolderPathWide(int csidl) = 0;
  // The file-system path of an item identifier list; nullopt when it has none.
  virtual std::optional<std::string> PathFromIdList(ItemIdList list) = 0;
  virtual std::optional<std::u16string> PathFromIdListWide(ItemIdList list) = 0;
  // A folder value of HKLM SOFTWARE\Microsoft\Windows\CurrentVersion ("ProgramFilesDir",
  // "CommonFilesDir"), read in the given registry view (0, KEY_WOW64_32KEY or KEY_WOW64_64KEY).
  virtual std::optional<std::string> CurrentVersionFolder(const std::string& value_name,
                                                          uint32_t registry_view) = 0;
  // The Windows folder, without trailing backslash.
  virtual std::string WindowsFolder() = 0;
  // The system folder (System32), without trailing backslash; empty when it cannot be given.
  virtual std::string SystemFolder() = 0;
  // The folder of a CSIDL through the shell's item list (SHGetSpecialFolderLocation, the desktop
  // window as owner); nullopt when the shell fails.
  virtual std::optional<std::string> SpecialFolderLocationPath(int csidl) = 0;
};

}  // namespace platform
