#pragma once

#include <windows.h>

#include "setup/dialogs/controls/win32/win32_pictures.h"

namespace qex {

// Pictures the dialogs draw themselves, opaque on the given background (device-dependent
// bitmaps, so that menus draw them as they are).

// The About item's 16 x 16 picture: the wizard's mark, a white arrow on a blue disc.
GdiBitmap AboutItemPicture(COLORREF background);
// The memorial form's 48 x 48 pictures: a lit candle (0) and a laurel wreath (1).
GdiBitmap MemorialPicture(int which, COLORREF background);

}  // namespace qex
