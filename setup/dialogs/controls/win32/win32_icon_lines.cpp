/*
 * Paints an icon-and-text line from the system's image list, and answers the dialog manager's
 * question about Enter.
 */
#include "setup/dialogs/controls/win32/win32_icon_lines.h"

#include <shellapi.h>

#include "platform/win32/common_controls.h"

namespace qex {

HIMAGELIST SystemSmallImages() {
  SHFILEINFOA info{};
  // With SHGFI_USEFILEATTRIBUTES the name is not looked up on disk, so no such folder need exist.
  // The call's result is the image list; the icon index goes to `info`.
  return reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoA("folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                     SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

void DrawIconLine(const DRAWITEMSTRUCT& draw, int indent, int icon, const std::string& text) {
  HDC dc = draw.hDC;
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  RECT line = draw.rcItem;
  FillRect(dc, &line, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  int x = line.left + indent + 2;
  if (icon >= 0) {
    // Centres the 16-pixel icon: a line from 36 to 54 puts it at 37.
    const int y = line.top + (line.bottom - line.top - 16) / 2;
    platform::DrawImage(SystemSmallImages(), icon, dc, x, y, ILD_TRANSPARENT);
    x += 16 + 4;
  }
  const int old_mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF old_colour =
      SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // Without an indent the text starts 2 pixels in, or 22 after an icon.
  RECT text_rect{x, line.top, line.right, line.bottom};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &text_rect,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SetTextColor(dc, old_colour);
  SetBkMode(dc, old_mode);
  if ((draw.itemState & ODS_FOCUS) != 0 && (draw.itemState & ODS_COMBOBOXEDIT) == 0) {
    DrawFocusRect(dc, &line);
  }
}

bool WantsEnter(UINT message, LPARAM lparam, LRESULT& result) {
  if (message != WM_GETDLGCODE) return false;
  const auto* key = reinterpret_cast<const MSG*>(lparam);
  // The message pointer is null when the dialog manager asks in general rather than about a key.
  if (key == nullptr || key->message != WM_KEYDOWN || key->wParam != VK_RETURN) return false;
  result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTMESSAGE;
  return true;
}

}  // namespace qex
