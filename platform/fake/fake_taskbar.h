/*
 * Stores taskbar requests in public fields for later inspection. The overlay, progress value and
 * tooltip keep the latest request, while progress states and thumb button tries accumulate in
 * order.
 */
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

  // Only reported: the other methods record their calls even when this is false.
  bool Ready() override { return ready; }
  void SetOverlayIcon(WindowHandle window, bool show, const std::string& description) override {
    // Stored for hiding as well, so an empty `overlay` means no overlay request was recorded.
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

  bool AddThumbBarButton(WindowHandle window, const std::string& tooltip) override {
    thumb_button_tries.push_back(window);
    // The try is already recorded, so refused attempts can be counted; the tooltip keeps its
    // previous value.
    if (!thumb_button_ok) return false;
    thumb_button_tooltip = tooltip;
    return true;
  }

  bool ready = true;
  bool thumb_button_ok = true;
  std::vector<WindowHandle> thumb_button_tries;
  std::string thumb_button_tooltip;
  std::optional<Overlay> overlay;
  WindowHandle progress_window = 0;
  std::vector<TaskbarProgress> progress_states;
  // The last value shown: completed, total.
  std::pair<uint64_t, uint64_t> progress_value{0, 0};
};

}  // namespace platform
