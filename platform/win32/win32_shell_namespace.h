#pragma once

#include "platform/shell_namespace.h"

namespace platform {

// The namespace through the desktop's IShellFolder (items parsed from their parsing names,
// enumerated and sorted by their folders), names and icons through SHGetFileInfo, drives
// through GetLogicalDrives and their volumes' labels.
class Win32ShellNamespace : public ShellNamespace {
 public:
  std::optional<ShellItem> Item(const std::string& id) override;
  std::vector<ShellItem> Children(const std::string& id, bool files) override;
  std::optional<std::string> ParentId(const std::string& id) override;
  std::vector<DriveItem> Drives() override;
  std::optional<std::string> DrivesFolderId() override;
  int TypeIcon(const std::string& name, bool folder, bool open) override;
};

}  // namespace platform
