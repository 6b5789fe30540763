#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// One item of the shell's namespace (the desktop, its virtual folders such as the computer,
// drives, folders and files) as the shell shows it.
struct ShellItem {
  // How the shell finds the item again: its parsing name, which for a file or folder is its
  // path and for a virtual folder a "::{CLSID}" form; empty for the desktop, the top of the
  // namespace.
  std::string id;
  // Its file-system path; empty for a virtual folder.
  std::string path;
  std::string display_name;
  // The item's small icon in the system image list, closed and open; -1 without one.
  int icon = -1;
  int open_icon = -1;
  // It holds items that can be browsed (a folder, a drive, the computer); a file is none.
  bool folder = false;
  // It holds folders.
  bool has_subfolders = false;
};

// A drive of the machine.
struct DriveItem {
  char letter = 'C';
  // One of the kDrive values of file_system.h.
  int type = 0;
  // The volume's label; empty when it has none or the drive holds no medium.
  std::string volume_name;
  int icon = -1;
};

// The shell's namespace as the dialogs' shell, folder and drive controls browse it. Ids are the
// items' parsing names (ShellItem::id); a file-system path names its folder or file.
class ShellNamespace {
 public:
  virtual ~ShellNamespace() = default;

  // The item of an id or path; nullopt when the shell knows none of that name.
  virtual std::optional<ShellItem> Item(const std::string& id) = 0;
  // The items of a folder in the shell's order (folders before files): its folders, and with
  // `files` also the items that are no folders. Hidden items are left out; empty when the
  // folder cannot be read.
  virtual std::vector<ShellItem> Children(const std::string& id, bool files) = 0;
  // The id of the folder that holds the item; nullopt for the desktop and unknown items.
  virtual std::optional<std::string> ParentId(const std::string& id) = 0;
  // The machine's drives, from A on, with their volumes' labels.
  virtual std::vector<DriveItem> Drives() = 0;
  // The id of the folder that holds the drives (the computer); nullopt when the shell has none.
  virtual std::optional<std::string> DrivesFolderId() = 0;
  // The small icon the shell gives a file or folder of that name by its kind alone (the
  // folder's open icon with `open`), without looking at the disk; -1 without one.
  virtual int TypeIcon(const std::string& name, bool folder, bool open) = 0;
};

}  // namespace platform
