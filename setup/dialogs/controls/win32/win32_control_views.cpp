/*
 * Finds the view of a control class by asking the control families one after another. Beside that
 * search stand two stateless helpers, one that copies a window's ANSI text and one that maps a
 * model colour to a GDI colour.
 */
#include <algorithm>

#include "platform/win32/buffer_text.h"
#include "setup/dialogs/controls/aero/win32/win32_aero_views.h"
#include "setup/dialogs/controls/buttons/win32/win32_button_views.h"
#include "setup/dialogs/controls/containers/win32/win32_container_views.h"
#include "setup/dialogs/controls/edits/win32/win32_edit_views.h"
#include "setup/dialogs/controls/flash/win32/win32_flash_views.h"
#include "setup/dialogs/controls/html/win32/win32_html_views.h"
#include "setup/dialogs/controls/labels/win32/win32_label_views.h"
#include "setup/dialogs/controls/lists/win32/win32_list_views.h"
#include "setup/dialogs/controls/pictures/win32/win32_picture_views.h"
#include "setup/dialogs/controls/progress/win32/win32_progress_views.h"
#include "setup/dialogs/controls/trees/win32/win32_tree_views.h"
#include "setup/dialogs/controls/win32/win32_control_view.h"

namespace qex {

const Win32ControlView* Win32ViewOf(ControlView view) {
  for (const Win32ControlView* (*family)(ControlView) :
       {Win32LabelView, Win32ButtonView, Win32EditView, Win32ListView, Win32TreeView,
        Win32ProgressView, Win32PictureView, Win32ContainerView, Win32HtmlView, Win32FlashView,
        Win32AeroView}) {
    // A null answer passes the question on, so the first family that knows the class wins. A
    // family left out of this list is never asked.
    if (const Win32ControlView* found = family(view)) return found;
  }
  return nullptr;
}

std::string WindowText(HWND window) {
  // GetWindowTextA counts the terminating null in the size it is given; without the extra
  // character the text would lose its last one.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  const int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  return platform::BufferText(text.data(), static_cast<size_t>(std::max(length, 0)), text.size());
}

COLORREF ToColorRef(int32_t colour, COLORREF fallback) {
  const uint32_t value = static_cast<uint32_t>(colour);
  if ((value & 0xFF000000u) == 0xFF000000u) return GetSysColor(static_cast<int>(value & 0xFF));
  // Only a zero top byte marks a plain colour: 0x000000FF passes through as red, 0x01000000 gives
  // the fallback.
  if ((value & 0xFF000000u) != 0) return fallback;
  return value & 0xFFFFFF;
}

}  // namespace qex
