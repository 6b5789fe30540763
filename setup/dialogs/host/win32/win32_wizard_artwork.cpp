/*
 * Draws small pictures with GDI calls instead of loading them from resources. Each picture
 * function hands its shapes to DrawnPicture, which prepares the bitmap and a memory device
 * context, and WithColour supplies pen and brush for one shape at a time. Later shapes cover
 * earlier ones, so the order of the calls matters.
 */
#include "setup/dialogs/host/win32/win32_wizard_artwork.h"

#include <functional>

namespace qex {
namespace {

// A bitmap of the screen's format filled with the background, drawn by `draw`.
GdiBitmap DrawnPicture(int size, COLORREF background, const std::function<void(HDC)>& draw) {
  HDC screen = GetDC(nullptr);
  // The screen's context is used because a new memory context holds a monochrome bitmap, and a
  // bitmap compatible with that would have no colours.
  GdiBitmap bitmap(CreateCompatibleBitmap(screen, size, size));
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (!bitmap || dc == nullptr) {
    if (dc != nullptr) DeleteDC(dc);
    return GdiBitmap();
  }
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap.get());
  const RECT all{0, 0, size, size};
  HBRUSH fill = CreateSolidBrush(background);
  FillRect(dc, &all, fill);
  DeleteObject(fill);
  draw(dc);
  // The bitmap must leave the context before the caller can select it elsewhere.
  SelectObject(dc, old_bitmap);
  DeleteDC(dc);
  return bitmap;
}

// Draws a filled shape in one colour with its outline in the same colour.
void WithColour(HDC dc, COLORREF colour, const std::function<void()>& shape) {
  HBRUSH brush = CreateSolidBrush(colour);
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  shape();
  // GDI objects must not be deleted while they are selected.
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(brush);
  DeleteObject(pen);
}

}  // namespace

GdiBitmap AboutItemPicture(COLORREF background) {
  return DrawnPicture(16, background, [](HDC dc) {
    WithColour(dc, RGB(0, 84, 166), [dc] { Ellipse(dc, 0, 0, 16, 16); });
    // The tip is at (12, 8), and (8, 8) cuts a notch into the back; the shape mirrors about y = 8.
    const POINT arrow[] = {{5, 3}, {12, 8}, {5, 13}, {5, 10}, {8, 8}, {5, 6}};
    WithColour(dc, RGB(255, 255, 255), [&] { Polygon(dc, arrow, 6); });
  });
}

// Any value other than 0 gives the wreath.
GdiBitmap MemorialPicture(int which, COLORREF background) {
  if (which == 0) {
    return DrawnPicture(48, background, [](HDC dc) {
      WithColour(dc, RGB(240, 236, 220), [dc] { Rectangle(dc, 18, 20, 30, 46); });
      WithColour(dc, RGB(60, 60, 60), [dc] { Rectangle(dc, 23, 15, 25, 20); });
      const POINT flame[] = {{24, 2}, {28, 10}, {24, 15}, {20, 10}};
      WithColour(dc, RGB(255, 170, 0), [&] { Polygon(dc, flame, 4); });
    });
  }
  return DrawnPicture(48, background, [](HDC dc) {
    WithColour(dc, RGB(46, 125, 50), [dc] {
      for (int leaf = 0; leaf < 8; ++leaf) {
        // Leaf 0 spans x 6 to 14 and 34 to 42 at y = 8; leaf 7 spans 9 to 17 and 31 to 39 at y =
        // 36. The strands mirror about x = 24 and close in by a pixel every second leaf. Each leaf
        // is 5 high at steps of 4, so neighbours touch.
        const int y = 8 + leaf * 4;
        Ellipse(dc, 6 + leaf / 2, y, 14 + leaf / 2, y + 5);
        Ellipse(dc, 34 - leaf / 2, y, 42 - leaf / 2, y + 5);
      }
    });
    WithColour(dc, RGB(183, 28, 28), [dc] { Ellipse(dc, 20, 38, 28, 46); });
  });
}

}  // namespace qex
