/*
 * Answers shell folder queries from tables that a test fills in. The optional lookups share one
 * helper that copies the entry found, while the Windows and system folders are plain strings and
 * so have an answer without any setup.
 */
#pragma once

#include <map>
#include <utility>

#include "platform/shell_folders.h"

namespace platform {

// Shell folders set up by the test; a folder without an entry cannot be given.
class FakeShellFolders : public ShellFolders {
 public:
  std::optional<std::string> FolderPath(int csidl) override { return Find(folders, csidl); }
  // Wide paths have their own table: an entry in folders alone is not converted and gives nullopt
  // here.
  std::optional<std::u16string> FolderPathWide(int csidl) override {
    return Find(wide_folders, csidl);
  }
  std::optional<std::string> PathFromIdList(ItemIdList list) override {
    return Find(id_list_paths, list);
  }
  std::optional<std::u16string> PathFromIdListWide(ItemIdList list) override {
    return Find(wide_id_list_paths, list);
  }
  std::optional<std::string> CurrentVersionFolder(const std::string& value_name,
                                                  uint32_t registry_view) override {
    // Name and view must both match exactly; a value entered for one view is not found through
    // another.
    return Find(current_version_folders, std::pair(value_name, registry_view));
  }
  std::string WindowsFolder() override { return windows_folder; }
  std::string SystemFolder() override { return system_folder; }
  // Reads the same table as FolderPath, so both give the same answer for a csidl.
  std::optional<std::string> SpecialFolderLocationPath(int csidl) override {
    return Find(folders, csidl);
  }

  std::map<int, std::string> folders;
  std::map<int, std::u16string> wide_folders;
  std::map<ItemIdList, std::string> id_list_paths;
  std::map<ItemIdList, std::u16string> wide_id_list_paths;
  // Values by name and registry view.
  std::map<std::pair<std::string, uint32_t>, std::string> current_version_folders;
  std::string windows_folder = "C:\\WINDOWS";
  std::string system_folder = "C:\\WINDOWS\\system32";

 private:
  // The return type follows the map's value type, so one helper serves narrow and wide tables.
  template <typename Map, typename Key>
  static std::optional<typename Map::mapped_type> Find(const Map& map, const Key& key) {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
  }
};

}  // namespace platform
