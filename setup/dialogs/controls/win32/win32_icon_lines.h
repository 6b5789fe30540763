#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <memory>
#include <string>

#include "setup/dialogs/controls/win32/win32_control_view.h"

namespace qex {

// What the views of the file, folder, drive and shell controls share: the shell's icons and
// their owner-drawn lines.

// The system's image list of small icons, whose indexes the shell namespace gives; shared by
// every program window, never destroyed by its users.
HIMAGELIST SystemSmallImages();

// The height of an owner-drawn line: a small icon and a pixel above and below.
inline constexpr int kIconLineHeight = 18;

// An owner-drawn line of a list or combo box: its background (selected or not), the icon (none
// for -1) `indent` pixels in, then the text; the focus rectangle when it has the focus.
void DrawIconLine(const DRAWITEMSTRUCT& draw, int indent, int icon, const std::string& text);

// The view's own part of a control, made on first use.
template <typename Extra>
Extra& ExtraOf(Win32Control& control) {
  if (!control.extra) control.extra = std::make_unique<Extra>();
  return static_cast<Extra&>(*control.extra);
}

// The dialog's keyboard handling leaves Enter to the control (which opens a folder with it)
// instead of pressing the default button: true, with the answer in `result`, for the
// WM_GETDLGCODE that asks about Enter.
bool WantsEnter(UINT message, LPARAM lparam, LRESULT& result);

}  // namespace qex
