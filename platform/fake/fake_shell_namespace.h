#pragma once

#include <map>
#include <utility>

#include "platform/shell_namespace.h"

namespace platform {

// A namespace set up by the test: the desktop and the items added under it. Ids are found in
// any case, as the shell finds paths. Icons are what the items say; TypeIcon gives 1 for a
// folder (2 open) and 3 for a file.
class FakeShellNamespace : public ShellNamespace {
 public:
  FakeShellNamespace() {
    desktop.display_name = "Desktop";
    desktop.path = "C:\\Users\\Test\\Desktop";
    desktop.folder = true;
  }

  // Adds an item after the other items of its parent ("" for the desktop).
  void Add(const std::string& parent_id, const ShellItem& item) {
    entries_[Key(item.id)] = {item, parent_id};
    order_.push_back(item.id);
  }

  std::optional<ShellItem> Item(const std::string& id) override {
    if (id.empty()) return desktop;
    auto found = entries_.find(Key(id));
    if (found == entries_.end()) return std::nullopt;
    return found->second.first;
  }
  std::vector<ShellItem> Children(const std::string& id, bool files) override {
    std::vector<ShellItem> children;
    for (const std::string& child : order_) {
      const auto& [item, parent] = entries_.at(Key(child));
      if (Key(parent) == Key(id) && (files || item.folder)) children.push_back(item);
    }
    return children;
  }
  std::optional<std::string> ParentId(const std::string& id) override {
    auto found = entries_.find(Key(id));
    if (found == entries_.end()) return std::nullopt;
    return found->second.second;
  }
  std::vector<DriveItem> Drives() override { return drives; }
  std::optional<std::string> DrivesFolderId() override { return drives_folder; }
  int TypeIcon(const std::string&, bool folder, bool open) override {
    return folder ? (open ? 2 : 1) : 3;
  }

  ShellItem desktop;
  std::vector<DriveItem> drives;
  std::optional<std::string> drives_folder;

 private:
  static std::string Key(const std::string& id) {
    std::string key = id;
    for (char& c : key) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    while (key.size() > 3 && key.back() == '\\') key.pop_back();
    return key;
  }

  // Items by id, with the id of their parent; ids in the order they were added.
  std::map<std::string, std::pair<ShellItem, std::string>> entries_;
  std::vector<std::string> order_;
};

}  // namespace platform
