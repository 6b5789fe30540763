#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/lazy_library.h"
#include "setup/dialogs/controls/aero/aero_looks.h"
#include "setup/dialogs/controls/labels/text_layout.h"
#include "setup/dialogs/controls/win32/win32_theme_drawing.h"

namespace qex {

// The parent's background behind the window (the theme's parent-background drawing); false,
// drawing nothing, where visual styles are off.
bool DrawParentBackground(platform::LazyLibrary& themes, HWND window, HDC dc);

// What an owner-drawn push button shows.
struct AeroButtonPaint {
  PushButtonLook look = PushButtonLook::kNormal;
  // Without "&" markers when accelerators are hidden.
  std::string caption;
  bool prefixes_shown = true;
  bool focus_rectangle = false;
  HFONT font = nullptr;
  COLORREF background = 0;
};

// The button with visual styles (the theme's push-button part, its text centred in the part's
// content rectangle in the theme's text colour), or without them as the classic push button.
void DrawButton(platform::LazyLibrary& themes, HWND window, HDC dc, const RECT& area,
                const AeroButtonPaint& paint);
// On glass: the themed part and composited text drawn into a 32-bit bitmap cleared to black
// (transparent under composition), then copied to the button.
void DrawGlassButton(platform::LazyLibrary& themes, HWND window, HDC dc, const RECT& area,
                     const AeroButtonPaint& paint);

// What a glowing label shows: its text (the glow's size 0 without glow) and where it lies, and
// off glass its background and whether it is enabled.
struct GlowTextPaint {
  GlassText text;
  TextLayout layout = TextLayout::kTop;
  COLORREF background = 0;
  // The glow margin on every side (0 without glow).
  int margin = 0;
  bool enabled = true;
};
// On glass through the theme's composited text drawing (with the glow), elsewhere as plain
// text; the text lies inside the glow margin, at its layout's height, a disabled one embossed.
void DrawGlowText(platform::LazyLibrary& themes, HWND window, HDC dc, const RECT& area,
                  const GlowTextPaint& paint, bool on_glass);

}  // namespace qex
