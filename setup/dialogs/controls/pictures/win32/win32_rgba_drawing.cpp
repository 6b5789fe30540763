/*
 * Converts RGBA pixels to a bitmap that GDI can blend and draws it. The bitmap is built anew for
 * each drawing and freed afterwards; an empty image draws nothing.
 */
#include "setup/dialogs/controls/pictures/win32/win32_rgba_drawing.h"

#include <cstring>

namespace qex {

GdiBitmap PremultipliedBitmap(const RgbaImage& image) {
  if (image.Width <= 0 || image.Height <= 0) return {};
  void* bits = nullptr;
  GdiBitmap bitmap = TopDownBitmap(image.Width, image.Height, &bits);
  if (!bitmap || bits == nullptr) return {};
  auto* out = static_cast<uint8_t*>(bits);
  for (size_t at = 0; at + 3 < image.Pixels.size(); at += 4) {
    const uint8_t* pixel = &image.Pixels[at];
    const unsigned alpha = pixel[3];
    // Windows bitmaps store blue first, so red and blue change places. Each colour is scaled by
    // its alpha: 200 at alpha 128 becomes 200 * 128 / 255 = 100.
    out[at + 0] = static_cast<uint8_t>(pixel[2] * alpha / 255);
    out[at + 1] = static_cast<uint8_t>(pixel[1] * alpha / 255);
    out[at + 2] = static_cast<uint8_t>(pixel[0] * alpha / 255);
    out[at + 3] = static_cast<uint8_t>(alpha);
  }
  return bitmap;
}

void DrawRgbaImage(HDC dc, const RgbaImage& image, int x, int y) {
  GdiBitmap bitmap = PremultipliedBitmap(image);
  if (!bitmap) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap.get());
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, x, y, image.Width, image.Height, memory, 0, 0, image.Width, image.Height, blend);
  // The bitmap must leave the device context before it is freed, because GDI does not delete a
  // selected bitmap.
  SelectObject(memory, old);
  DeleteDC(memory);
}

}  // namespace qex
