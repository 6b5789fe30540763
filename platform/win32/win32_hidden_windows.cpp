/*
 * Creates windows with nothing but default message handling and posts empty messages to windows.
 * Create gives the caller an object that owns the window and destroys it in its destructor.
 */
#include "platform/win32/win32_hidden_windows.h"

#include <windows.h>

#include "platform/win32/owner_window.h"

namespace platform {
namespace {

LRESULT CALLBACK HiddenWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window, message, wparam, lparam);
}

class Win32HiddenWindow : public HiddenWindow {
 public:
  explicit Win32HiddenWindow(HWND window) : window_(window) {}
  Win32HiddenWindow(const Win32HiddenWindow&) = delete;
  Win32HiddenWindow& operator=(const Win32HiddenWindow&) = delete;
  // DestroyWindow works only on the thread that created the window, so this object must end on
  // that thread.
  ~Win32HiddenWindow() override { DestroyWindow(window_); }

  WindowHandle Handle() const override { return reinterpret_cast<WindowHandle>(window_); }

 private:
  HWND window_;
};

}  // namespace

std::unique_ptr<HiddenWindow> Win32HiddenWindows::Create() {
  HWND window = CreateOwnerWindow(L"QexHiddenForm", HiddenWindowProcedure, nullptr, true);
  if (window == nullptr) return nullptr;
  return std::make_unique<Win32HiddenWindow>(window);
}

void Win32HiddenWindows::PostNullMessage(WindowHandle window) {
  // Zero is skipped because PostMessageW with a null window would post to the calling thread's own
  // queue.
  if (window != 0) PostMessageW(reinterpret_cast<HWND>(window), WM_NULL, 0, 0);
}

}  // namespace platform
