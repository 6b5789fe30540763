#pragma once

#include <windows.h>

#include <string>

#include "setup/dialogs/controls/labels/text_layout.h"

namespace qex {

// Moves the top of `text_area` down to where `layout` puts the text: its lines are measured as
// `format` draws them in `font` within the area's width (the system places only a single line
// by itself).
void PlaceTextVertically(HDC dc, const std::string& text, HFONT font, UINT format,
                         TextLayout layout, RECT& text_area);

}  // namespace qex
