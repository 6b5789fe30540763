#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/tray_icon.h"
#include "platform/win32/tray/sx_tray_icon.h"

namespace platform {

// The run's notification-area icon through Shell_NotifyIcon, with its own hidden window for the
// shell's callbacks; a restarted shell gets the icon again. The own balloon window is the
// second tray component's (never active, so its balloon opens at the corner of the work area).
class Win32TrayIcon : public TrayIcon {
 public:
  Win32TrayIcon() = default;
  Win32TrayIcon(const Win32TrayIcon&) = delete;
  Win32TrayIcon& operator=(const Win32TrayIcon&) = delete;
  ~Win32TrayIcon() override;

  bool Show(const std::string& hint) override;
  bool Hide() override;
  bool Visible() override { return visible_; }
  bool ShowBalloon(const std::string& title, const std::string& text, BalloonIcon icon,
                   uint32_t timeout_ms) override;
  void ShowOwnBalloon(const std::string& title, const std::string& text, BalloonIcon icon,
                      uint32_t timeout_ms) override;
  void SetOnClick(std::function<void()> on_click) override { on_click_ = std::move(on_click); }

  // The icon's callback window (made on first use); for tests.
  HWND CallbackWindow();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  NOTIFYICONDATAW NotifyData();

  HWND window_ = nullptr;
  bool visible_ = false;
  std::wstring hint_;
  std::function<void()> on_click_;
  std::unique_ptr<TSxTrayIcon> tray_ex_;
};

}  // namespace platform
