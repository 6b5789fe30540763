#pragma once

#include <optional>
#include <utility>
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
  void SetProgressValue(WindowHandle window, uint64_t completed, uint64_t total) override {
    progress_window = window;
    progress_value = {completed, total};
  }

  bool ready = true;
  std::optional<Overlay> overlay;
  WindowHandle progress_window = 0;
  std::vector<TaskbarProgress> progress_states;
  // The last value shown: completed, total.
  std::pair<uint64_t, uint64_t> progress_value{0, 0};
};

}  // namespace platform
