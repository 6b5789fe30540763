#include "setup/dialogs/controls/aero/win32/win32_aero_drawing.h"

#include <uxtheme.h>
#include <vssym32.h>

#include "setup/dialogs/controls/win32/win32_pictures.h"

namespace qex {
namespace {

// The visual-styles functions the drawings use, from the library loaded at run time (never
// imported: a library of that name beside the program must not be taken).
struct ThemeApi {
  explicit ThemeApi(platform::LazyLibrary& library)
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

  bool Usable() const {
    return is_active != nullptr && open != nullptr && close != nullptr && background != nullptr &&
           parent_background != nullptr && content_rect != nullptr && colour != nullptr &&
           is_active() != FALSE;
  }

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
  ThemeHandle(const ThemeApi& api, HWND window, const wchar_t* classes)
      : api_(api), theme_(api.Usable() ? api.open(window, classes) : nullptr) {}
  ThemeHandle(const ThemeHandle&) = delete;
  ThemeHandle& operator=(const ThemeHandle&) = delete;
  ~ThemeHandle() {
    if (theme_ != nullptr) api_.close(theme_);
  }
  HTHEME get() const { return theme_; }

 private:
  const ThemeApi& api_;
  HTHEME theme_;
};

// A 32-bit top-down bitmap selected into a memory device context, cleared to black.
class OffScreen {
 public:
  OffScreen(HDC dc, int width, int height) : dc_(CreateCompatibleDC(dc)) {
    void* bits = nullptr;
    bitmap_ = TopDownBitmap(width, height, &bits);
    old_ = SelectObject(dc_, bitmap_.get());
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  OffScreen(const OffScreen&) = delete;
  OffScreen& operator=(const OffScreen&) = delete;
  ~OffScreen() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  GdiBitmap bitmap_;
  HGDIOBJ old_ = nullptr;
};

std::wstring Wide(const std::string& text) {
  const int length =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

UINT CaptionFormat(const AeroButtonPaint& paint) {
  return DT_CENTER | DT_VCENTER | DT_SINGLELINE | (paint.prefixes_shown ? 0 : DT_NOPREFIX);
}

COLORREF ThemeTextColour(const ThemeApi& api, HTHEME theme, int state, COLORREF fallback) {
  COLORREF colour = fallback;
  if (FAILED(api.colour(theme, BP_PUSHBUTTON, state, TMT_TEXTCOLOR, &colour))) {
    colour = fallback;
  }
  return colour;
}

void DrawClassicButton(HDC dc, const RECT& area, const AeroButtonPaint& paint) {
  RECT frame = area;
  const bool disabled = paint.look == PushButtonLook::kDisabled;
  if (paint.look == PushButtonLook::kDefaulted) {
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&frame, -1, -1);
  }
  if (paint.look == PushButtonLook::kPressed) {
    HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    FillRect(dc, &frame, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &frame, shadow);
  } else {
    DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (disabled ? DFCS_INACTIVE : 0));
  }
  SetBkMode(dc, TRANSPARENT);
  RECT text = area;
  if (disabled) {
    // Embossed: the highlight one pixel down and right, the shadow above it.
    OffsetRect(&text, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, paint.caption.c_str(), -1, &text, CaptionFormat(paint));
    OffsetRect(&text, -1, -1);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  } else {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  }
  DrawTextA(dc, paint.caption.c_str(), -1, &text, CaptionFormat(paint));
  if (paint.focus_rectangle) {
    RECT focus = area;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace

bool DrawParentBackground(platform::LazyLibrary& themes, HWND window, HDC dc) {
  const ThemeApi api(themes);
  if (!api.Usable()) return false;
  RECT client{};
  GetClientRect(window, &client);
  return SUCCEEDED(api.parent_background(window, dc, &client));
}

void DrawButton(platform::LazyLibrary& themes, HWND window, HDC dc, const RECT& area,
                const AeroButtonPaint& paint) {
  HGDIOBJ old_font = SelectObject(dc, paint.font);
  const ThemeApi api(themes);
  ThemeHandle theme(api, window, L"BUTTON");
  if (theme.get() == nullptr) {
    HBRUSH background = CreateSolidBrush(paint.background);
    FillRect(dc, &area, background);
    DeleteObject(background);
    DrawClassicButton(dc, area, paint);
    SelectObject(dc, old_font);
    return;
  }
  const int state = static_cast<int>(paint.look);
  RECT parent_area = area;
  api.parent_background(window, dc, &parent_area);
  api.background(theme.get(), dc, BP_PUSHBUTTON, state, &area, nullptr);
  RECT content = area;
  api.content_rect(theme.get(), dc, BP_PUSHBUTTON, state, &area, &content);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ThemeTextColour(api, theme.get(), state, GetSysColor(COLOR_BTNTEXT)));
  DrawTextA(dc, paint.caption.c_str(), -1, &content, CaptionFormat(paint));
  if (paint.focus_rectangle) DrawFocusRect(dc, &content);
  SelectObject(dc, old_font);
}

void DrawGlassButton(platform::LazyLibrary& themes, HWND window, HDC dc, const RECT& area,
                     const AeroButtonPaint& paint) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  const ThemeApi api(themes);
  ThemeHandle theme(api, window, L"BUTTON");
  if (theme.get() == nullptr || api.text == nullptr) {
    return DrawButton(themes, window, dc, area, paint);
  }
  OffScreen buffer(dc, width, height);
  HGDIOBJ old_font = SelectObject(buffer.dc(), paint.font);
  const int state = static_cast<int>(paint.look);
  RECT local{0, 0, width, height};
  api.background(theme.get(), buffer.dc(), BP_PUSHBUTTON, state, &local, nullptr);
  RECT content = local;
  api.content_rect(theme.get(), buffer.dc(), BP_PUSHBUTTON, state, &local, &content);
  DTTOPTS options{};
  options.dwSize = sizeof(options);
  options.dwFlags = DTT_COMPOSITED | DTT_TEXTCOLOR;
  options.crText = ThemeTextColour(api, theme.get(), state, GetSysColor(COLOR_BTNTEXT));
  const std::wstring caption = Wide(paint.caption);
  api.text(theme.get(), buffer.dc(), BP_PUSHBUTTON, state, caption.c_str(), -1,
           CaptionFormat(paint), &content, &options);
  if (paint.focus_rectangle) DrawFocusRect(buffer.dc(), &content);
  SelectObject(buffer.dc(), old_font);
  BitBlt(dc, area.left, area.top, width, height, buffer.dc(), 0, 0, SRCCOPY);
}

void DrawGlowText(platform::LazyLibrary& themes, HWND window, HDC dc, const RECT& area,
                  const GlowTextPaint& paint, bool on_glass) {
  RECT text = area;
  InflateRect(&text, -paint.margin, -paint.margin);
  const ThemeApi api(themes);
  if (on_glass && api.text != nullptr) {
    ThemeHandle theme(api, window, L"EDIT");
    if (theme.get() != nullptr) {
      const int width = area.right - area.left;
      const int height = area.bottom - area.top;
      OffScreen buffer(dc, width, height);
      HGDIOBJ old_font = SelectObject(buffer.dc(), paint.font);
      DTTOPTS options{};
      options.dwSize = sizeof(options);
      options.dwFlags = DTT_COMPOSITED | DTT_TEXTCOLOR | (paint.glow_size > 0 ? DTT_GLOWSIZE : 0);
      options.crText = paint.colour;
      options.iGlowSize = paint.glow_size;
      RECT local = text;
      OffsetRect(&local, -area.left, -area.top);
      const std::wstring wide = Wide(paint.text);
      api.text(theme.get(), buffer.dc(), EP_EDITTEXT, ETS_NORMAL, wide.c_str(), -1, paint.format,
               &local, &options);
      SelectObject(buffer.dc(), old_font);
      BitBlt(dc, area.left, area.top, width, height, buffer.dc(), 0, 0, SRCCOPY);
      return;
    }
  }
  HBRUSH background = CreateSolidBrush(paint.background);
  FillRect(dc, &area, background);
  DeleteObject(background);
  HGDIOBJ old_font = SelectObject(dc, paint.font);
  SetBkMode(dc, TRANSPARENT);
  if (!paint.enabled) {
    RECT emboss = text;
    OffsetRect(&emboss, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, paint.text.c_str(), -1, &emboss, paint.format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  } else {
    SetTextColor(dc, paint.colour);
  }
  DrawTextA(dc, paint.text.c_str(), -1, &text, paint.format);
  SelectObject(dc, old_font);
}

}  // namespace qex
