/*
 * Measures a text with the drawing call's own font and flags, then shifts the area's top by the
 * offset for the layout.
 */
#include "setup/dialogs/controls/labels/win32/win32_text_layout.h"

namespace qex {

void PlaceTextVertically(HDC dc, const std::string& text, HFONT font, UINT format,
                         TextLayout layout, RECT& text_area) {
  if (layout == TextLayout::kTop) return;
  RECT measured{text_area.left, 0, text_area.right, 0};
  HGDIOBJ old_font = SelectObject(dc, font);
  // DT_CALCRECT draws nothing but resizes the rectangle to the text, hence the separate copy:
  // text_area must keep its own width and bottom.
  DrawTextA(dc, text.c_str(), -1, &measured, (format & ~DT_END_ELLIPSIS) | DT_CALCRECT);
  SelectObject(dc, old_font);
  text_area.top +=
      TextLayoutOffset(layout, text_area.bottom - text_area.top, measured.bottom - measured.top);
}

}  // namespace qex
