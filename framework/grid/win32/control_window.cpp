/*
 * Ties a window to the C++ object that handles its messages. CreateControl passes the object along
 * as the creation parameter, Procedure stores it in the window at WM_NCCREATE and from then on
 * calls its HandleMessage. Whichever of the two ends first cuts the link, so neither reaches the
 * other afterwards.
 */
#include "framework/grid/win32/control_window.h"

#include "platform/win32/program_icon.h"

namespace framework::grid {

ControlWindow::~ControlWindow() {
  if (window_ == nullptr) return;
  // The derived part of the object is already gone here, so the messages sent by DestroyWindow
  // must not reach it any more.
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

bool ControlWindow::CreateControl(const wchar_t* class_name, DWORD style, DWORD ex_style,
                                  HWND parent, const RECT& bounds, int id, const wchar_t* text) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  // Later windows of the same class name find it registered and share it.
  if (!GetClassInfoExW(instance, class_name, &window_class)) {
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = &ControlWindow::Procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // The program's own icon on the form's caption and its taskbar button.
    window_class.hIcon = platform::ProgramIcon();
    window_class.hIconSm = platform::SmallProgramIcon();
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = class_name;
    RegisterClassExW(&window_class);
  }
  // For a child window this parameter is its id; for others it would be taken as a menu handle.
  const HMENU child_id =
      (style & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
  window_ = CreateWindowExW(ex_style, class_name, text, style, bounds.left, bounds.top,
                            bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                            child_id, instance, this);
  return window_ != nullptr;
}

LRESULT ControlWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window_, message, wparam, lparam);
}

LRESULT CALLBACK ControlWindow::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<ControlWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    // Set before CreateWindowExW returns, because messages sent during creation already need the
    // handle.
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<ControlWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE.
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    const LRESULT result = self->HandleMessage(message, wparam, lparam);
    // Keeps the destructor from destroying a window that is already gone.
    self->window_ = nullptr;
    return result;
  }
  return self->HandleMessage(message, wparam, lparam);
}

HFONT CreateFormFont() {
  // A negative height asks for the height of the characters, not of the line cell.
  return CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, EASTEUROPE_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
}

}  // namespace framework::grid
