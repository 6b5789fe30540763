/*
 * Draws a window's update area off screen and copies the result over in one step. PaintBuffered
 * tries the theme's buffer first when composition is on, and otherwise, or when that buffer cannot
 * be had, uses a GDI bitmap of its own. If even the bitmap fails, it paints straight to the
 * target, so the callback runs exactly once on each path.
 */
#include "setup/dialogs/host/win32/win32_buffered_paint.h"

#include <uxtheme.h>

namespace qex {
namespace {

// The theme's paint buffers (Windows Vista and later), from the library loaded at run time.
struct PaintBufferApi {
  explicit PaintBufferApi(platform::LazyLibrary& library)
      : begin(library.Get<HPAINTBUFFER(WINAPI*)(HDC, const RECT*, BP_BUFFERFORMAT, BP_PAINTPARAMS*,
                                                HDC*)>("BeginBufferedPaint")),
        end(library.Get<HRESULT(WINAPI*)(HPAINTBUFFER, BOOL)>("EndBufferedPaint")),
        set_alpha(library.Get<HRESULT(WINAPI*)(HPAINTBUFFER, const RECT*, BYTE)>(
            "BufferedPaintSetAlpha")) {}

  HPAINTBUFFER(WINAPI* begin)(HDC, const RECT*, BP_BUFFERFORMAT, BP_PAINTPARAMS*, HDC*);
  HRESULT(WINAPI* end)(HPAINTBUFFER, BOOL);
  HRESULT(WINAPI* set_alpha)(HPAINTBUFFER, const RECT*, BYTE);
};

constexpr BYTE kOpaque = 255;

// False is returned only before the callback has run, which lets the caller fall back without
// painting twice.
bool PaintComposited(HDC target, const RECT& area, platform::LazyLibrary& themes, bool opaque,
                     const std::function<void(HDC)>& paint) {
  const PaintBufferApi api(themes);
  if (api.begin == nullptr || api.end == nullptr) return false;
  BP_PAINTPARAMS params{};
  params.cbSize = sizeof(params);
  HDC memory = nullptr;
  HPAINTBUFFER buffer = api.begin(target, &area, BPBF_COMPOSITED, &params, &memory);
  if (buffer == nullptr) return false;
  paint(memory);
  // The alpha must be set before the buffer ends, because ending it copies the pixels to the
  // target and releases it.
  if (opaque && api.set_alpha != nullptr) api.set_alpha(buffer, &area, kOpaque);
  api.end(buffer, TRUE);
  return true;
}

}  // namespace

void PaintBuffered(HWND window, HDC target, const RECT& area, platform::LazyLibrary& themes,
                   bool composition, bool opaque, const std::function<void(HDC)>& paint) {
  if (composition && PaintComposited(target, area, themes, opaque, paint)) return;
  RECT client{};
  GetClientRect(window, &client);
  HDC memory = CreateCompatibleDC(target);
  // The bitmap covers the whole client area, not just the update area, so the callback can draw in
  // client coordinates.
  HBITMAP bitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
  if (memory == nullptr || bitmap == nullptr) {
    // Without the memory for a buffer the window is painted as it comes.
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    paint(target);
    return;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  paint(memory);
  BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, memory,
         area.left, area.top, SRCCOPY);
  // A bitmap cannot be deleted properly while selected, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

}  // namespace qex
