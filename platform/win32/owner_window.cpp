/*
 * Registers a window class, creates an unshown window of it and attaches the owner pointer.
 */
#include "platform/win32/owner_window.h"

namespace platform {

HWND CreateOwnerWindow(const wchar_t* class_name, WNDPROC procedure, void* owner,
                       bool message_only) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = class_name;
  // The result is not checked: for a name already registered the call fails and the window uses
  // the existing class, with the procedure given the first time.
  RegisterClassExW(&window_class);
  HWND window = message_only
                    ? CreateWindowExW(0, class_name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      window_class.hInstance, nullptr)
                    : CreateWindowExW(WS_EX_TOOLWINDOW, class_name, L"", WS_POPUP, 0, 0, 0, 0,
                                      nullptr, nullptr, window_class.hInstance, nullptr);
  if (window != nullptr) {
    // Messages sent during creation, such as WM_CREATE, arrive before this, so the procedure must
    // expect a null owner.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  return window;
}

}  // namespace platform
