#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <uxtheme.h>

#include <string>

#include "platform/win32/lazy_library.h"
#include "setup/dialogs/controls/win32/win32_pictures.h"

namespace qex {

// The visual-styles functions the controls' drawings use, from the library loaded at run time
// (never imported: a library of that name beside the program must not be taken).
struct ThemeApi {
  explicit ThemeApi(platform::LazyLibrary& library);

  bool Usable() const;

  BOOL(WINAPI* is_active)();
  HTHEME(WINAPI* open)(HWND, LPCWSTR);
  HRESULT(WINAPI* close)(HTHEME);
  HRESULT(WINAPI* background)(HTHEME, HDC, int, int, const RECT*, const RECT*);
  HRESULT(WINAPI* parent_background)(HWND, HDC, RECT*);
  HRESULT(WINAPI* content_rect)(HTHEME, HDC, int, int, const RECT*, RECT*);
  HRESULT(WINAPI* colour)(HTHEME, int, int, int, COLORREF*);
  // Composited text (Windows Vista and later); nullptr before.
  HRESULT(WINAPI* text)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, RECT*, const DTTOPTS*);
};

// A theme handle closed on destruction; empty where visual styles are off.
class ThemeHandle {
 public:
  ThemeHandle(const ThemeApi& api, HWND window, const wchar_t* classes);
  ThemeHandle(const ThemeHandle&) = delete;
  ThemeHandle& operator=(const ThemeHandle&) = delete;
  ~ThemeHandle();
  HTHEME get() const { return theme_; }

 private:
  const ThemeApi& api_;
  HTHEME theme_;
};

// A 32-bit top-down bitmap selected into a memory device context, cleared to black (under
// composition, transparent where it is copied onto glass).
class OffScreen {
 public:
  OffScreen(HDC dc, int width, int height);
  OffScreen(const OffScreen&) = delete;
  OffScreen& operator=(const OffScreen&) = delete;
  ~OffScreen();
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  GdiBitmap bitmap_;
  HGDIOBJ old_ = nullptr;
};

// The colour of the form's glass without composition: the gradient of an active or an
// inactive caption.
COLORREF GlassCaptionColour(bool active);

// Text to be drawn on glass.
struct GlassText {
  std::string text;
  HFONT font = nullptr;
  COLORREF colour = 0;
  // The glow around the text; none at 0.
  int glow_size = 0;
  UINT format = 0;
};
// Draws the text into `text_area` of `area` with the theme's composited drawing of the edit-text
// part, in an off-screen bitmap of the area (cleared to black, so that the glass shows through
// everywhere but the text) that is then copied to the device context. False, drawing nothing,
// where visual styles or the composited drawing are missing.
bool DrawGlassText(platform::LazyLibrary& themes, HWND window, HDC dc, const RECT& area,
                   const RECT& text_area, const GlassText& text);

}  // namespace qex
