#pragma once

#include <optional>
#include <vector>

#include "platform/taskbar.h"

namespace platform {

// Records what the taskbar button shows.
class FakeTaskbar : public Taskbar {
 public:
  struct Overlay {
    WindowHandle window = 0;
    bool show = false;
    std::string description;
  };

  bool Ready() override { return ready; }
  void SetOverlayIcon(WindowHandle window, bool show, const std::string& description) override {
    overlay = Overlay{window, show, description};
  }
  void SetProgressState(WindowHandle window, TaskbarProgress state) override {
    progress_window = window;
    progress_states.push_back(state);
  }

  bool ready = true;
  std::optional<Overlay> overlay;
  WindowHandle progress_window = 0;
  std::vector<TaskbarProgress> progress_states;
};

}  // namespace platform
