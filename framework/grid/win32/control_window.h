#pragma once

#include <windows.h>

namespace framework::grid {

// A window whose messages go to a C++ object. The object creates the window, owns it and
// destroys it with itself; the window holds the object in GWLP_USERDATA until WM_NCDESTROY.
class ControlWindow {
 public:
  ControlWindow(const ControlWindow&) = delete;
  ControlWindow& operator=(const ControlWindow&) = delete;
  virtual ~ControlWindow();

  HWND Handle() const { return window_; }

 protected:
  ControlWindow() = default;

  // Creates the window of the class `class_name` (registered on first use, sent to this
  // object). False when the window cannot be created.
  bool CreateControl(const wchar_t* class_name, DWORD style, DWORD ex_style, HWND parent,
                     const RECT& bounds, int id, const wchar_t* text = L"");

  // Every message of the window; the default answers as DefWindowProc.
  virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HWND window_ = nullptr;
};

// The Tahoma font of the framework's forms: height -11 pixels, East European character set.
// The caller deletes it.
HFONT CreateFormFont();

}  // namespace framework::grid
