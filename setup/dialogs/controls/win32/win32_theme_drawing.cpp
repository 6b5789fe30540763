/*
 * Binds the visual-styles functions at run time and draws text for glass with them. DrawGlassText
 * opens a theme handle, draws into an off-screen bitmap and copies the result to the target. The
 * handle, the memory device context and its bitmap are released by destructors, so early returns
 * need no cleanup.
 */
#include "setup/dialogs/controls/win32/win32_theme_drawing.h"

#include <vssym32.h>

#include "platform/win32/wide_text.h"

namespace qex {

ThemeApi::ThemeApi(platform::LazyLibrary& library)
    : is_active(library.Get<BOOL(WINAPI*)()>("IsThemeActive")),
      open(library.Get<HTHEME(WINAPI*)(HWND, LPCWSTR)>("OpenThemeData")),
      close(library.Get<HRESULT(WINAPI*)(HTHEME)>("CloseThemeData")),
      background(library.Get<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*)>(
          "DrawThemeBackground")),
      parent_background(
          library.Get<HRESULT(WINAPI*)(HWND, HDC, RECT*)>("DrawThemeParentBackground")),
      content_rect(library.Get<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, RECT*)>(
          "GetThemeBackgroundContentRect")),
      colour(library.Get<HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*)>("GetThemeColor")),
      text(library.Get<HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, RECT*,
                                        const DTTOPTS*)>("DrawThemeTextEx")) {}

// The state is asked last, once its pointer is known to be set. `text` is not required here, so
// drawing without it remains possible; DrawGlassText checks it itself.
bool ThemeApi::Usable() const {
  return is_active != nullptr && open != nullptr && close != nullptr && background != nullptr &&
         parent_background != nullptr && content_rect != nullptr && colour != nullptr &&
         is_active() != FALSE;
}

// Keeps a reference to `api` for closing the theme, so the ThemeApi must outlive the handle.
ThemeHandle::ThemeHandle(const ThemeApi& api, HWND window, const wchar_t* classes)
    : api_(api), theme_(api.Usable() ? api.open(window, classes) : nullptr) {}

ThemeHandle::~ThemeHandle() {
  if (theme_ != nullptr) api_.close(theme_);
}

OffScreen::OffScreen(HDC dc, int width, int height) : dc_(CreateCompatibleDC(dc)) {
  void* bits = nullptr;
  bitmap_ = TopDownBitmap(width, height, &bits);
  old_ = SelectObject(dc_, bitmap_.get());
  RECT all{0, 0, width, height};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

OffScreen::~OffScreen() {
  // A bitmap cannot be deleted while it is selected into a device context. The old one goes back
  // first; `bitmap_` is destroyed after this body.
  SelectObject(dc_, old_);
  DeleteDC(dc_);
}

COLORREF GlassCaptionColour(bool active) {
  return GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
}

bool DrawGlassText(platform::LazyLibrary& themes, HWND window, HDC dc, const RECT& area,
                   const RECT& text_area, const GlassText& text) {
  const ThemeApi api(themes);
  if (api.text == nullptr) return false;
  ThemeHandle theme(api, window, L"EDIT");
  if (theme.get() == nullptr) return false;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  OffScreen buffer(dc, width, height);
  HGDIOBJ old_font = SelectObject(buffer.dc(), text.font);
  DTTOPTS options{};
  options.dwSize = sizeof(options);
  // Composited drawing writes alpha as well as colour, which is why the buffer is a 32-bit
  // top-down bitmap.
  options.dwFlags = DTT_COMPOSITED | DTT_TEXTCOLOR | (text.glow_size > 0 ? DTT_GLOWSIZE : 0);
  options.crText = text.colour;
  options.iGlowSize = text.glow_size;
  RECT local = text_area;
  // The buffer starts at 0, 0: with the area's left at 10, text at 14 moves to 4.
  OffsetRect(&local, -area.left, -area.top);
  const std::wstring wide = platform::ToWide(text.text);
  api.text(theme.get(), buffer.dc(), EP_EDITTEXT, ETS_NORMAL, wide.c_str(), -1, text.format, &local,
           &options);
  // The font is the caller's and must not stay selected when the buffer's device context is
  // deleted.
  SelectObject(buffer.dc(), old_font);
  BitBlt(dc, area.left, area.top, width, height, buffer.dc(), 0, 0, SRCCOPY);
  return true;
}

}  // namespace qex
