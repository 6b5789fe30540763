#include "setup/dialogs/controls/labels/win32/win32_label_views.h"

#include "setup/dialogs/controls/aero/on_glass.h"
#include "setup/dialogs/controls/labels/text_layout.h"
#include "setup/dialogs/controls/labels/win32/win32_text_layout.h"
#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/controls/win32/win32_theme_drawing.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/pool_template.h"

namespace qex {
namespace {

// A static window; a static text wraps its words always, a label only with WordWrap.
class LabelWindow : public Win32ControlView {
 public:
  explicit LabelWindow(bool static_text) : static_text_(static_text) {}

  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    const std::string alignment = TextProperty(c, "Alignment");
    Win32WindowCreation creation;
    creation.style =
        SS_NOTIFY | (alignment == "taCenter"                          ? SS_CENTER
                     : alignment == "taRightJustify"                  ? SS_RIGHT
                     : BooleanProperty(c, "WordWrap") || static_text_ ? SS_LEFT
                                                                      : SS_LEFTNOWORDWRAP);
    if (!BooleanProperty(c, "ShowAccelChar")) creation.style |= SS_NOPREFIX;
    creation.text = TextProperty(c, "Caption");
    return creation;
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    if (code == STN_CLICKED) dialog.Form().Click(*control.component);
  }
  bool ApplyProperty(Win32ControlHost&, Win32Control& control,
                     const std::string& property) const override {
    if (property != "Layout") return false;
    // Read at the next paint.
    InvalidateRect(control.window, nullptr, TRUE);
    return true;
  }
  // The static window draws its text at its top, over its background. The label draws its text
  // itself where its Layout puts the text lower, and on the form's glass under composition,
  // composited, so that the glass shows around it.
  bool HandleMessage(Win32ControlHost& dialog, Win32Control& control, UINT message, WPARAM wparam,
                     LPARAM, LRESULT& result) const override {
    if (message != WM_PAINT && message != WM_ERASEBKGND) return false;
    const TDialogComponent& c = *control.component;
    TPoolTemplate& form = dialog.Form();
    const bool on_glass = ParentColourOnGlass(form, c, SystemGlassFacts(form.Runtime())) ==
                          GlassErase::kParentBackground;
    const TextLayout layout = Layout(c);
    if (!on_glass && layout == TextLayout::kTop) return false;
    result = 1;
    // The paint covers the whole window.
    if (message == WM_ERASEBKGND) return true;
    // A buffered paint hands its buffer in.
    PAINTSTRUCT paint{};
    HDC dc = wparam != 0 ? reinterpret_cast<HDC>(wparam) : BeginPaint(control.window, &paint);
    RECT client{};
    GetClientRect(control.window, &client);
    const GlassText text{.text = WindowText(control.window),
                         .font = control.font,
                         .colour = IsWindowEnabled(control.window)
                                       ? ToColorRef(NamedIntegerProperty(c, "Font.Color"),
                                                    GetSysColor(COLOR_WINDOWTEXT))
                                       : GetSysColor(COLOR_GRAYTEXT),
                         .format = TextFormat(c)};
    RECT text_area = client;
    PlaceTextVertically(dc, text.text, text.font, text.format, layout, text_area);
    if (!on_glass ||
        !DrawGlassText(dialog.ThemeLibrary(), control.window, dc, client, text_area, text)) {
      if (layout == TextLayout::kTop) {
        // No composited drawing after all: the window's own.
        SendMessageA(control.window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                     PRF_CLIENT | PRF_ERASEBKGND);
      } else {
        DrawPlainText(dc, client, text_area, text, dialog.Brush(dialog.BackgroundOf(c)));
      }
    }
    if (wparam == 0) EndPaint(control.window, &paint);
    result = 0;
    return true;
  }

 private:
  // The static window's own layout of the text.
  UINT TextFormat(const TDialogComponent& c) const {
    const std::string alignment = TextProperty(c, "Alignment");
    return DT_EXPANDTABS | (BooleanProperty(c, "ShowAccelChar") ? 0 : DT_NOPREFIX) |
           (alignment == "taCenter"                          ? DT_CENTER | DT_WORDBREAK
            : alignment == "taRightJustify"                  ? DT_RIGHT | DT_WORDBREAK
            : BooleanProperty(c, "WordWrap") || static_text_ ? DT_LEFT | DT_WORDBREAK
                                                             : DT_LEFT);
  }

  // A static text has no Layout: its text lies at its top.
  TextLayout Layout(const TDialogComponent& c) const {
    return static_text_ ? TextLayout::kTop : TextLayoutOf(TextProperty(c, "Layout"));
  }

  // As the static window draws it: over the background, in the text's colour.
  static void DrawPlainText(HDC dc, const RECT& client, RECT text_area, const GlassText& text,
                            HBRUSH background) {
    FillRect(dc, &client, background);
    HGDIOBJ old_font = SelectObject(dc, text.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text.colour);
    DrawTextA(dc, text.text.c_str(), -1, &text_area, text.format);
    SelectObject(dc, old_font);
  }

  bool static_text_;
};

const LabelWindow kLabelWindow{false};
const LabelWindow kStaticTextWindow{true};

}  // namespace

const Win32ControlView* Win32LabelView(ControlView view) {
  switch (view) {
    case ControlView::kLabel:
      return &kLabelWindow;
    case ControlView::kStaticText:
      return &kStaticTextWindow;
    default:
      return nullptr;
  }
}

}  // namespace qex
