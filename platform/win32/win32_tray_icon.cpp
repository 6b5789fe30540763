/*
 * Keeps one notification-area icon in the shell and shows its balloons, by filling a
 * NOTIFYICONDATAW and sending it with Shell_NotifyIconW. visible_ decides whether a call adds,
 * changes or skips, so Show has to succeed before ShowBalloon does anything. ShowOwnBalloon goes
 * another way, through a TSxTrayIcon, and does not look at visible_. The shell's mouse messages
 * and its restart notice come back to WindowProc on the hidden window.
 */
#include "platform/win32/win32_tray_icon.h"

#include <shellapi.h>

#include <algorithm>

#include "platform/win32/owner_window.h"
#include "platform/win32/program_icon.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

constexpr UINT kCallbackMessage = WM_APP + 0x51;
constexpr UINT kTrayIconId = 1;

// Copies at most `capacity - 1` characters and the terminating zero.
template <size_t N>
void CopyCut(wchar_t (&target)[N], const std::wstring& text) {
  // The room is the array's own size: szTip holds 128 characters, so a 200-character hint keeps
  // its first 127.
  const size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.data(), length, target);
  target[length] = L'\0';
}

DWORD InfoFlags(BalloonIcon icon) {
  switch (icon) {
    case BalloonIcon::kInfo:
      return NIIF_INFO;
    case BalloonIcon::kWarning:
      return NIIF_WARNING;
    case BalloonIcon::kError:
      return NIIF_ERROR;
    case BalloonIcon::kNone:
      break;
  }
  return NIIF_NONE;
}

}  // namespace

Win32TrayIcon::~Win32TrayIcon() {
  tray_ex_.reset();
  // The icon is removed while window_ still exists, since the shell knows it by window and id.
  Hide();
  if (window_ != nullptr) DestroyWindow(window_);
}

HWND Win32TrayIcon::CallbackWindow() {
  if (window_ != nullptr) return window_;
  // A hidden top-level window: message-only windows miss the shell's "TaskbarCreated".
  window_ = CreateOwnerWindow(L"QexTrayIconWindow", &Win32TrayIcon::WindowProc, this, false);
  return window_;
}

NOTIFYICONDATAW Win32TrayIcon::NotifyData() {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  // Null when the window cannot be made; Show checks this before it calls the shell.
  data.hWnd = CallbackWindow();
  data.uID = kTrayIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kCallbackMessage;
  data.hIcon = SmallProgramIcon();
  CopyCut(data.szTip, hint_);
  return data;
}

bool Win32TrayIcon::Show(const std::string& hint) {
  hint_ = ToWide(hint);
  NOTIFYICONDATAW data = NotifyData();
  if (data.hWnd == nullptr) return false;
  // A failed call leaves visible_ as it was, so a later Show tries the same add or change again.
  if (!Shell_NotifyIconW(visible_ ? NIM_MODIFY : NIM_ADD, &data)) return false;
  visible_ = true;
  return true;
}

bool Win32TrayIcon::Hide() {
  if (!visible_) return true;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window_;
  data.uID = kTrayIconId;
  // Cleared even if the delete fails, so a second Hide does nothing and the next Show adds afresh.
  visible_ = false;
  return Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
}

bool Win32TrayIcon::ShowBalloon(const std::string& title, const std::string& text, BalloonIcon icon,
                                uint32_t timeout_ms) {
  if (!visible_) return false;
  NOTIFYICONDATAW data = NotifyData();
  // Replaces the flags from NotifyData, so this call leaves the icon, hint and callback message
  // untouched.
  data.uFlags = NIF_INFO;
  CopyCut(data.szInfo, ToWide(text));
  CopyCut(data.szInfoTitle, ToWide(title));
  data.uTimeout = timeout_ms;
  data.dwInfoFlags = InfoFlags(icon);
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

void Win32TrayIcon::ShowOwnBalloon(const std::string& title, const std::string& text,
                                   BalloonIcon icon, uint32_t timeout_ms) {
  if (!tray_ex_) tray_ex_ = std::make_unique<TSxTrayIcon>();
  tray_ex_->InfoText = text;
  tray_ex_->SetInfoTitle(title);
  tray_ex_->InfoTimeout = static_cast<int>(timeout_ms);
  tray_ex_->InfoFlags = icon == BalloonIcon::kError     ? TSxTrayIconInfoFlags::niifError
                        : icon == BalloonIcon::kWarning ? TSxTrayIconInfoFlags::niifWarning
                        : icon == BalloonIcon::kInfo    ? TSxTrayIconInfoFlags::niifInfo
                                                        : TSxTrayIconInfoFlags::niifNone;
  tray_ex_->UseOwnInfo = true;
  tray_ex_->ShowBalloon();
}

LRESULT CALLBACK Win32TrayIcon::WindowProc(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  // The number of a registered message is chosen at run time; the static asks for it once.
  static const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  auto* self = reinterpret_cast<Win32TrayIcon*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && message == kCallbackMessage) {
    const UINT mouse = static_cast<UINT>(lparam);
    if ((mouse == WM_LBUTTONUP || mouse == WM_LBUTTONDBLCLK) && self->on_click_) {
      // The handler may replace itself: run a copy.
      std::function<void()> on_click = self->on_click_;
      on_click();
    }
    return 0;
  }
  if (self != nullptr && message == taskbar_created && self->visible_) {
    // A restarted shell has forgotten the icon.
    self->visible_ = false;
    // With visible_ false, Show sends NIM_ADD; NIM_MODIFY would fail for an icon the new shell
    // does not have.
    self->Show(ToAnsi(self->hint_));
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace platform
