/*
 * Create gives the caller ownership of a window whose constructor and destructor keep the fake's
 * count in step, so a window still held shows there.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/hidden_windows.h"

namespace platform {

// Hidden windows that exist as numbers; the fake counts those alive and records null messages.
class FakeHiddenWindows : public HiddenWindows {
 public:
  class Window : public HiddenWindow {
   public:
    Window(FakeHiddenWindows& owner, WindowHandle handle) : owner_(owner), handle_(handle) {
      ++owner_.alive;
    }
    ~Window() override { --owner_.alive; }
    WindowHandle Handle() const override { return handle_; }

   private:
    // The destructor writes through this reference, so the fake must outlive its windows.
    FakeHiddenWindows& owner_;
    WindowHandle handle_;
  };

  std::unique_ptr<HiddenWindow> Create() override {
    if (fail_create) return nullptr;
    // Handles run 0x5000, 0x5001 and so on; a failed create uses up none.
    return std::make_unique<Window>(*this, next_handle++);
  }
  void PostNullMessage(WindowHandle window) override {
    if (window != 0) null_messages.push_back(window);
  }

  bool fail_create = false;
  int alive = 0;
  std::vector<WindowHandle> null_messages;

 private:
  WindowHandle next_handle = 0x5000;
};

}  // namespace platform
