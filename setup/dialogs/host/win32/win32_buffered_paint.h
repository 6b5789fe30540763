#pragma once

#include <windows.h>

#include <functional>

#include "platform/win32/lazy_library.h"

namespace qex {

// Paints a window's update area through an off-screen buffer: `paint` draws the client area
// into the buffer's device context, and only the finished picture reaches the screen, so
// nothing flickers. Under desktop composition the buffer is the theme's composited paint buffer
// (a GDI bitmap where the theme library lacks it); with `opaque` what was drawn is then made
// opaque, so that a control drawn by GDI on glass does not let the glass through.
void PaintBuffered(HWND window, HDC target, const RECT& area, platform::LazyLibrary& themes,
                   bool composition, bool opaque, const std::function<void(HDC)>& paint);

}  // namespace qex
