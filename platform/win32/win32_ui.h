#pragma once

#include "platform/ui.h"

namespace platform {

class Win32Ui : public Ui {
 public:
  std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& root,
                                             WindowHandle owner) override;
  bool IsKeyDown(int virtual_key) override;
  bool LockWindowUpdate(WindowHandle window) override;
  void UnlockWindowUpdate() override;
  void ProcessMessages() override;
};

}  // namespace platform
