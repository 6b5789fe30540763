#pragma once

#include <cstdint>
#include <string>

#include "platform/window_handle.h"

namespace platform {

// Progress states of a taskbar button.
enum class TaskbarProgress {
  kIndeterminate = 1,
  kNormal = 2,
  kError = 4,
  kPaused = 8,
};

// The taskbar button of the program's windows (Windows 7 and later).
class Taskbar {
 public:
  virtual ~Taskbar() = default;

  // Creates the taskbar list on first use (again after a failed attempt). True when it exists.
  virtual bool Ready() = 0;
  // Shows the engine's overlay icon with a description, or clears the overlay.
  virtual void SetOverlayIcon(WindowHandle window, bool show, const std::string& description) = 0;
  virtual void SetProgressState(WindowHandle window, TaskbarProgress state) = 0;
  virtual void SetProgressValue(WindowHandle window, uint64_t completed, uint64_t total) = 0;
};

}  // namespace platform
