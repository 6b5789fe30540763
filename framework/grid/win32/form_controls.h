#pragma once

#include <windows.h>

#include <span>
#include <string>

namespace framework::grid {

// One control of a form built in code; `bounds` (left, top, right, bottom) in pixels of the
// form's client area (a combo box's bottom is that of its open list).
struct FormControl {
  int id;
  const wchar_t* window_class;
  DWORD style;
  DWORD ex_style;
  RECT bounds;
  const wchar_t* text;
};

// Creates the controls in table order, which is the tab order, each visible and in `font`.
void CreateFormControls(HWND form, std::span<const FormControl> controls, HFONT font);

// Gives the form its caption and font, sizes it to a client area of `width` x `height` pixels
// and centres it on the screen.
void SetUpForm(HWND form, const wchar_t* caption, HFONT font, int width, int height);

// A control's text.
std::wstring ControlText(HWND control);

// Runs a modal form over `owner`: an empty dialog of the client size, its procedure given
// `data` with WM_INITDIALOG, where it makes its controls.
void RunModalForm(HWND owner, int width, int height, DLGPROC procedure, LPARAM data);

}  // namespace framework::grid
