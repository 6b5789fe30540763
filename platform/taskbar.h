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

// The high word of a thumb-bar button's command.
inline constexpr unsigned kThumbButtonClicked = 0x1800;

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
  // Gives the window's thumbnail toolbar its one button (the program's icon, the tooltip);
  // clicks come to the window as a command with the notification kThumbButtonClicked. False
  // when the shell refuses.
  virtual bool AddThumbBarButton(WindowHandle window, const std::string& tooltip) = 0;
};

}  // namespace platform
