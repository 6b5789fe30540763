/*
 * Paints the owner-drawn Aero button and the glowing label with GDI and the visual styles
 * functions. A button on glass is composed off-screen by DrawGlassButton, which hands over to
 * DrawButton when the theme or its text function is not to be had; DrawButton in turn uses the
 * classic drawing when no theme opens. DrawGlowText likewise tries the composited text first and
 * then draws plain text. Each function puts the device context's old font back before it returns.
 */
#include "setup/dialogs/controls/aero/win32/win32_aero_drawing.h"

#include <vssym32.h>

#include "platform/win32/wide_text.h"
#include "setup/dialogs/controls/labels/win32/win32_text_layout.h"

namespace qex {
namespace {

UINT CaptionFormat(const AeroButtonPaint& paint) {
  // DT_VCENTER takes effect only together with DT_SINGLELINE. With accelerators hidden the caption
  // arrives already stripped, so an "&" left in it is text and must not be read as a marker again.
  return DT_CENTER | DT_VCENTER | DT_SINGLELINE | (paint.prefixes_shown ? 0 : DT_NOPREFIX);
}

COLORREF ThemeTextColour(const ThemeApi& api, HTHEME theme, int state, COLORREF fallback) {
  COLORREF colour = fallback;
  if (FAILED(api.colour(theme, BP_PUSHBUTTON, state, TMT_TEXTCOLOR, &colour))) {
    // Set again in case the failed call has written to the variable.
    colour = fallback;
  }
  return colour;
}

void DrawClassicButton(HDC dc, const RECT& area, const AeroButtonPaint& paint) {
  RECT frame = area;
  const bool disabled = paint.look == PushButtonLook::kDisabled;
  if (paint.look == PushButtonLook::kDefaulted) {
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The button proper is drawn inside the black default frame, one pixel smaller on every side.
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
  // The caption is centred in the full area, not in the shrunken frame, so it stays in place when
  // the look changes.
  RECT text = area;
  if (disabled) {
    // Embossed: the highlight one pixel down and right, the shadow above it.
    OffsetRect(&text, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, paint.caption.c_str(), -1, &text, CaptionFormat(paint));
    // Back to the caption's own place; the shared DrawTextA below then draws the shadow over the
    // highlight.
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

// Also false when the theme's drawing itself fails, so the caller can paint a colour instead.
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
  // Drawn first because the themed part can be partly transparent, as at rounded corners, and the
  // parent has to show through there.
  api.parent_background(window, dc, &parent_area);
  api.background(theme.get(), dc, BP_PUSHBUTTON, state, &area, nullptr);
  // Starts as the whole area, so the caption still has a rectangle if the query does not fill one
  // in.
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
  // The composited text function is checked apart from the theme, since a theme can open on a
  // system that lacks the function.
  if (theme.get() == nullptr || api.text == nullptr) {
    return DrawButton(themes, window, dc, area, paint);
  }
  // The bitmap starts at 0, 0 whatever the button's area is, so all drawing below uses `local`;
  // the area's offset comes back in the final BitBlt.
  OffScreen buffer(dc, width, height);
  HGDIOBJ old_font = SelectObject(buffer.dc(), paint.font);
  const int state = static_cast<int>(paint.look);
  RECT local{0, 0, width, height};
  api.background(theme.get(), buffer.dc(), BP_PUSHBUTTON, state, &local, nullptr);
  RECT content = local;
  api.content_rect(theme.get(), buffer.dc(), BP_PUSHBUTTON, state, &local, &content);
  DTTOPTS options{};
  options.dwSize = sizeof(options);
  // DTT_COMPOSITED makes the text carry alpha. Text from plain GDI calls would leave the alpha at
  // zero and look wrong on glass.
  options.dwFlags = DTT_COMPOSITED | DTT_TEXTCOLOR;
  options.crText = ThemeTextColour(api, theme.get(), state, GetSysColor(COLOR_BTNTEXT));
  const std::wstring caption = platform::ToWide(paint.caption);
  api.text(theme.get(), buffer.dc(), BP_PUSHBUTTON, state, caption.c_str(), -1,
           CaptionFormat(paint), &content, &options);
  if (paint.focus_rectangle) DrawFocusRect(buffer.dc(), &content);
  SelectObject(buffer.dc(), old_font);
  BitBlt(dc, area.left, area.top, width, height, buffer.dc(), 0, 0, SRCCOPY);
}

void DrawGlowText(platform::LazyLibrary& themes, HWND window, HDC dc, const RECT& area,
                  const GlowTextPaint& paint, bool on_glass) {
  RECT text = area;
  // The margin is taken off and the layout applied before the paths part, so the text has the same
  // place on glass and off it.
  InflateRect(&text, -paint.margin, -paint.margin);
  PlaceTextVertically(dc, paint.text.text, paint.text.font, paint.text.format, paint.layout, text);
  if (on_glass && DrawGlassText(themes, window, dc, area, text, paint.text)) return;
  HBRUSH background = CreateSolidBrush(paint.background);
  // Fills the whole area, margin included, since no glow covers it on this path.
  FillRect(dc, &area, background);
  DeleteObject(background);
  HGDIOBJ old_font = SelectObject(dc, paint.text.font);
  SetBkMode(dc, TRANSPARENT);
  if (!paint.enabled) {
    // A copy is shifted for the highlight, so `text` keeps its place for the final drawing.
    RECT emboss = text;
    OffsetRect(&emboss, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, paint.text.text.c_str(), -1, &emboss, paint.text.format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  } else {
    SetTextColor(dc, paint.text.colour);
  }
  DrawTextA(dc, paint.text.text.c_str(), -1, &text, paint.text.format);
  SelectObject(dc, old_font);
}

}  // namespace qex
