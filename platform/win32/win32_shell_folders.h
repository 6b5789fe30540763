#pragma once

#include "platform/shell_folders.h"
#include "platform/win32/lazy_library.h"

namespace platform {

class Win32ShellFolders : public ShellFolders {
 public:
  std::optional<std::string> FolderPath(int csidl) override;
  std::optional<std::u16string> FolderPathWide(int csidl) override;
  std::optional<std::string> PathFromIdList(ItemIdList list) override;
  std::optional<std::u16string> PathFromIdListWide(ItemIdList list) override;
  std::optional<std::string> CurrentVersionFolder(const std::string& value_name,
                                                  uint32_t registry_view) override;
  std::string WindowsFolder() override;
  std::string SystemFolder() override;
  std::optional<std::string> SpecialFolderLocationPath(int csidl) override;

 private:
  // SHGetFolderPath's A or W form: the shell's own, else shfolder.dll's.
  template <typename Function>
  Function FolderFunction(const char* name);

  // Loaded on the first folder asked for where the shell lacks the call, and kept.
  LazyLibrary shfolder_{"shfolder.dll"};
};

}  // namespace platform
