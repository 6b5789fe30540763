#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The icon a balloon shows beside its title.
enum class BalloonIcon {
  kNone,
  kInfo,
  kWarning,
  kError,
};

// The run's icon in the notification area (the program's icon) and its balloons. Main thread
// only.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;

  // Adds the icon with the tooltip, or changes the tooltip of the icon shown. False when the
  // shell refuses.
  virtual bool Show(const std::string& hint) = 0;
  // Removes the icon when it is shown. False when the shell refuses.
  virtual bool Hide() = 0;
  virtual bool Visible() = 0;
  // The shell's balloon at the icon shown, for `timeout_ms`. False when the shell refuses.
  virtual bool ShowBalloon(const std::string& title, const std::string& text, BalloonIcon icon,
                           uint32_t timeout_ms) = 0;
  // The balloon in a window of the program's own drawing (for systems whose shell has no
  // balloons), at the bottom-right corner of the work area, for `timeout_ms`.
  virtual void ShowOwnBalloon(const std::string& title, const std::string& text, BalloonIcon icon,
                              uint32_t timeout_ms) = 0;
  // Runs on the main thread when the user clicks or double-clicks the icon.
  virtual void SetOnClick(std::function<void()> on_click) = 0;
};

}  // namespace platform
