#pragma once

#include <set>

#include "platform/ui.h"

namespace platform {

// Scripted answers of the user; records what was asked.
class FakeUi : public Ui {
 public:
  std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& root,
                                             WindowHandle owner) override {
    browse_title = title;
    browse_root = root;
    browse_owner = owner;
    return picked_folder;
  }
  bool IsKeyDown(int virtual_key) override { return keys_down.contains(virtual_key); }

  std::optional<std::string> picked_folder;
  std::string browse_title;
  std::string browse_root;
  WindowHandle browse_owner = 0;
  std::set<int> keys_down;
};

}  // namespace platform
