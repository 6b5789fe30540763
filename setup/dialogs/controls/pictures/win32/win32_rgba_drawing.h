#pragma once

#include <windows.h>

#include "setup/dialogs/controls/win32/win32_pictures.h"
#include "setup/dialogs/forms/png_image.h"

namespace qex {

// A 32-bit top-down bitmap of the picture with premultiplied alpha, as AlphaBlend takes it.
GdiBitmap PremultipliedBitmap(const RgbaImage& image);
// Draws the picture with its transparency at (x, y) of the device context.
void DrawRgbaImage(HDC dc, const RgbaImage& image, int x, int y);

}  // namespace qex
