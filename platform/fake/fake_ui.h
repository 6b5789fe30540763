#pragma once

#include <functional>
#include <set>
#include <vector>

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
  bool LockWindowUpdate(WindowHandle window) override {
    locked_windows.push_back(window);
    if (locked_window != 0 || lock_refused) return false;
    locked_window = window;
    return true;
  }
  void UnlockWindowUpdate() override {
    locked_window = 0;
    ++unlocks;
  }
  void ProcessMessages() override {
    ++message_pumps;
    if (on_process_messages) on_process_messages();
  }

  std::optional<std::string> picked_folder;
  std::string browse_title;
  std::string browse_root;
  WindowHandle browse_owner = 0;
  std::set<int> keys_down;
  // Every window a lock was asked for; the window locked now (0 for none).
  std::vector<WindowHandle> locked_windows;
  WindowHandle locked_window = 0;
  int unlocks = 0;
  bool lock_refused = false;
  int message_pumps = 0;
  // Runs inside ProcessMessages, as a message handler of the application would.
  std::function<void()> on_process_messages;
};

}  // namespace platform
