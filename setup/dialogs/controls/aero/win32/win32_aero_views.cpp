/*
 * Gives the Aero controls their Win32 windows: an owner-drawn button, the PNG button and back
 * button, the glowing label and the PNG image. Win32AeroView maps a ControlView to one of a few
 * constant view objects that serve all controls of their kind. What differs between controls
 * therefore lives in the Win32Control, in its `extra` object above all, which ApplyAll fills
 * before messages and drawing use it. Input messages change that state and ask for a repaint, and
 * DrawItem then reads the state, the model's properties and the system's glass facts afresh.
 * Clicks end in the form's Click.
 */
#include "setup/dialogs/controls/aero/win32/win32_aero_views.h"

#include <algorithm>

#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/controls/aero/aero_controls.h"
#include "setup/dialogs/controls/aero/aero_looks.h"
#include "setup/dialogs/controls/aero/on_glass.h"
#include "setup/dialogs/controls/aero/png_button_input.h"
#include "setup/dialogs/controls/aero/png_effects.h"
#include "setup/dialogs/controls/aero/win32/win32_aero_drawing.h"
#include "setup/dialogs/controls/labels/text_layout.h"
#include "setup/dialogs/controls/pictures/win32/win32_rgba_drawing.h"
#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/controls/win32/win32_pictures.h"
#include "setup/dialogs/controls/win32/win32_theme_drawing.h"
#include "setup/dialogs/forms/stored_objects.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"

namespace qex {
namespace {

// Asked anew on each call, so a change of visual styles or composition counts from the next
// message or paint on.
GlassFacts Facts(Win32ControlHost& dialog) { return SystemGlassFacts(dialog.Form().Runtime()); }

bool OnGlass(Win32ControlHost& dialog, const TDialogComponent& c) {
  const GlassFacts facts = Facts(dialog);
  return ControlOnGlass(dialog.Form(), c, facts.themes, facts.composition);
}

// Erases the control's background as its glass rule says.
void EraseBackground(Win32ControlHost& dialog, const Win32Control& control, HDC dc,
                     GlassErase erase) {
  RECT client{};
  GetClientRect(control.window, &client);
  switch (erase) {
    case GlassErase::kActiveCaption:
    case GlassErase::kInactiveCaption:
      // Both caption cases share this fill; the comparison passes on whether the active colour is
      // wanted.
      FillRect(dc, &client, dialog.Brush(GlassCaptionColour(erase == GlassErase::kActiveCaption)));
      return;
    case GlassErase::kParentBackground:
    case GlassErase::kInherited:
      // As any control that shows its parent's background: drawn by the parent with visual
      // styles, else the colour it takes from its parent.
      if (DrawParentBackground(dialog.ThemeLibrary(), control.window, dc)) return;
      FillRect(dc, &client, dialog.Brush(dialog.BackgroundOf(*control.component)));
      return;
  }
}

// Starts the WM_MOUSELEAVE that ends the hot look.
void TrackMouseLeave(HWND window) {
  // The request is good for one WM_MOUSELEAVE only. Callers therefore make it again each time the
  // hot look begins.
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
}

bool PointerInside(HWND window, LPARAM lparam) {
  RECT client{};
  GetClientRect(window, &client);
  // The coordinates are signed: with the mouse captured, the pointer can be left of or above the
  // window. A position of -5 arrives as 65531 in the low word, and the cast to short restores it.
  const POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  // PtInRect leaves out the right and bottom edges: in a window 34 wide, 33 is inside and 34 is
  // not.
  return PtInRect(&client, point) != FALSE;
}

// The picture a PNG property of the dialog file holds; empty when it has none or it cannot be
// decoded (logged).
RgbaImage StoredPng(Win32ControlHost& dialog, const TDialogComponent& c, const char* property) {
  const std::optional<FormValue> data = c.PropertyValue(property);
  if (!data || data->text.empty()) return {};
  const std::string_view file = PictureFileBytes(data->text);
  try {
    // Data that is not a PNG gives an empty picture without a log entry; only a failed decode is
    // logged.
    if (IsPng(file)) return DecodePng(file);
  } catch (const Exception& error) {
    dialog.Form().Runtime().ctx.Log.Write("The picture " + std::string(property) + " of " +
                                          c.Name() + " cannot be shown: " + error.what());
  }
  return {};
}

// ---- TAeroButton --------------------------------------------------------------------------------

class AeroButtonExtra : public Win32ControlExtra {
 public:
  // Set by the first mouse move over the button and cleared by WM_MOUSELEAVE.
  bool hot = false;
};

// An owner-drawn push button: the theme's push-button part in its state, on glass drawn
// off-screen with composited text.
class AeroButtonWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    // The system's button class still handles the mouse, the keyboard and the click notification;
    // BS_OWNERDRAW leaves only the painting to DrawItem.
    return {"BUTTON", WS_TABSTOP | BS_OWNERDRAW, 0, TextProperty(c, "Caption")};
  }
  void ApplyAll(Win32ControlHost&, Win32Control& control) const override {
    // HandleMessage dereferences this object on every call, so it has to be in place before
    // messages are passed there.
    control.extra = std::make_unique<AeroButtonExtra>();
  }
  bool ApplyProperty(Win32ControlHost&, Win32Control& control,
                     const std::string& property) const override {
    // Font and enabled changes repaint; the dialog window applies them.
    if (property == "Enabled" || property.starts_with("Font.")) {
      InvalidateRect(control.window, nullptr, TRUE);
    }
    return false;
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    if (code == BN_CLICKED) dialog.Form().Click(*control.component);
  }
  bool HandleMessage(Win32ControlHost& dialog, Win32Control& control, UINT message, WPARAM wparam,
                     LPARAM lparam, LRESULT& result) const override {
    auto& extra = static_cast<AeroButtonExtra&>(*control.extra);
    switch (message) {
      case WM_LBUTTONDBLCLK:
        // A double click counts as a second press.
        result = SendMessageA(control.window, WM_LBUTTONDOWN, wparam, lparam);
        return true;
      case WM_MOUSEMOVE:
        // Only the move that starts the hot look gets in, so tracking is requested and the button
        // repainted once per visit. Without visual styles there is no hot look.
        if (!extra.hot && dialog.Form().Runtime().display.ThemesActive()) {
          extra.hot = true;
          TrackMouseLeave(control.window);
          InvalidateRect(control.window, nullptr, FALSE);
        }
        return false;
      case WM_MOUSELEAVE:
        extra.hot = false;
        InvalidateRect(control.window, nullptr, FALSE);
        return false;
      case WM_SYSKEYDOWN:
      case WM_UPDATEUISTATE:
        // Alt shows the accelerators.
        InvalidateRect(control.window, nullptr, FALSE);
        return false;
      case WM_ERASEBKGND:
        // Only the glass case is erased here; the other results leave the message unhandled.
        if (AeroButtonErase(dialog.Form(), *control.component, Facts(dialog)) !=
            GlassErase::kParentBackground) {
          return false;
        }
        EraseBackground(dialog, control, reinterpret_cast<HDC>(wparam),
                        GlassErase::kParentBackground);
        // A nonzero result tells Windows that the background is done.
        result = 1;
        return true;
      default:
        return false;
    }
  }
  void DrawItem(Win32ControlHost& dialog, Win32Control& control,
                const DRAWITEMSTRUCT& draw) const override {
    const TDialogComponent& c = *control.component;
    const auto* extra = static_cast<const AeroButtonExtra*>(control.extra.get());
    AeroButtonPaint paint;
    // The look is gathered from several places: the window knows whether it is enabled, the draw
    // request brings selection and focus, `extra` the hot state and the model the Default
    // property.
    paint.look = ChoosePushButtonLook({.enabled = IsWindowEnabled(control.window) != FALSE,
                                       .selected = (draw.itemState & ODS_SELECTED) != 0,
                                       .focused = (draw.itemState & ODS_FOCUS) != 0,
                                       .hot = extra != nullptr && extra->hot,
                                       .default_look = BooleanProperty(c, "Default")});
    // The window's own state says whether keyboard cues are hidden at present; it covers the
    // accelerators and the focus rectangle separately.
    const LRESULT ui_state = SendMessageA(control.window, WM_QUERYUISTATE, 0, 0);
    std::string caption = TextProperty(c, "Caption");
    // Stripping the caption and turning prefixes off hang on the same flag and must stay together.
    // "Save && E&xit" becomes "Save & Exit" here, and its remaining "&" is then drawn as it is.
    if (ui_state & UISF_HIDEACCEL) caption = StripHotkeyPrefix(caption);
    paint.caption = caption;
    paint.prefixes_shown = (ui_state & UISF_HIDEACCEL) == 0;
    // The rectangle needs all three: the Default property, the keyboard focus and visible focus
    // cues.
    paint.focus_rectangle = BooleanProperty(c, "Default") && GetFocus() == control.window &&
                            (ui_state & UISF_HIDEFOCUS) == 0;
    paint.font = control.font;
    paint.background = dialog.BackgroundOf(c);
    // Decided at each paint, so a button that has moved onto or off the glass needs no notice of
    // it.
    if (OnGlass(dialog, c)) {
      DrawGlassButton(dialog.ThemeLibrary(), control.window, draw.hDC, draw.rcItem, paint);
    } else {
      DrawButton(dialog.ThemeLibrary(), control.window, draw.hDC, draw.rcItem, paint);
    }
  }
};

// ---- TAeroPngButton and TAeroBackButton ---------------------------------------------------------

class PngButtonExtra : public Win32ControlExtra {
 public:
  // Keeps a press alive between the message that starts it and the one that ends it.
  PngButtonInput input;
  // Indexed by PngButtonPicture.
  std::array<RgbaImage, 4> pictures;
};

// Keys other than Enter and Space become kOther, which does not press the button.
PngButtonInput::Key KeyOf(WPARAM key) {
  if (key == VK_RETURN) return PngButtonInput::Key::kEnter;
  if (key == VK_SPACE) return PngButtonInput::Key::kSpace;
  return PngButtonInput::Key::kOther;
}

// A button of four PNG pictures (normal, disabled, down, hot), drawn inset by two pixels; a
// missing picture is the normal one drawn grey, darker or brighter. A back button takes its
// pictures from the program's resources, larger on screens of 120 pixels per inch and more.
class PngButtonWindow : public Win32ControlView {
 public:
  // The flag only chooses where ApplyAll gets the pictures; input and drawing are the same for
  // both kinds of button.
  explicit PngButtonWindow(bool back) : back_(back) {}

  Win32WindowCreation Creation(const TDialogComponent&) const override {
    return {"BUTTON", WS_TABSTOP | BS_OWNERDRAW, 0, ""};
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    auto extra = std::make_unique<PngButtonExtra>();
    if (back_) {
      HDC dc = GetDC(control.window);
      // The device context is borrowed for this one value and released at once.
      const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
      ReleaseDC(control.window, dc);
      const std::array<std::string, 4> names = BackButtonPictureNames(dpi);
      // A resource that is not found leaves its picture empty, and DrawItem then treats it as
      // missing.
      for (size_t i = 0; i < names.size(); ++i) extra->pictures[i] = ResourcePng(names[i]);
    } else {
      // The order has to match PngButtonPicture, since the position in this list becomes the
      // picture's index.
      static constexpr const char* kProperties[] = {"PngImage.Data", "PngImageDisabled.Data",
                                                    "PngImageDown.Data", "PngImageHot.Data"};
      for (size_t i = 0; i < 4; ++i) {
        extra->pictures[i] = StoredPng(dialog, *control.component, kProperties[i]);
      }
    }
    // Refers into the object that `extra` owns. Moving the pointer into the control does not move
    // that object, so the reference holds below.
    const RgbaImage& normal = extra->pictures[0];
    control.extra = std::move(extra);
    // The normal picture alone sets the size: one of 30 by 30 makes the button 34 by 34. Without a
    // normal picture the model's size stays.
    if (const auto size = PngButtonSize(normal.Width, normal.Height)) {
      SetIntegerProperty(*control.component, "Width", size->first);
      SetIntegerProperty(*control.component, "Height", size->second);
    }
  }
  bool ApplyProperty(Win32ControlHost&, Win32Control& control,
                     const std::string& property) const override {
    if (property == "Enabled") InvalidateRect(control.window, nullptr, TRUE);
    return false;
  }
  // The input messages feed PngButtonInput and then share the end of the function, which repaints
  // and, if asked, clicks. Messages that need neither return from inside the switch. The button
  // class does not see the handled ones, so the press, the capture and the click are all managed
  // here.
  bool HandleMessage(Win32ControlHost& dialog, Win32Control& control, UINT message, WPARAM wparam,
                     LPARAM lparam, LRESULT& result) const override {
    auto& extra = static_cast<PngButtonExtra&>(*control.extra);
    HWND window = control.window;
    const bool enabled = IsWindowEnabled(window) != FALSE;
    bool click = false;
    result = 0;
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        // Focus comes before the press because MouseDown accepts a press only with the focus. It
        // is read back on the next line, not assumed, as SetFocus may not have brought it here.
        if (enabled) SetFocus(window);
        extra.input.MouseDown(enabled, GetFocus() == window);
        // The capture keeps moves and the release coming while the pointer is outside. Without it
        // a press that ends elsewhere would leave the button tracking.
        if (extra.input.Tracking()) SetCapture(window);
        break;
      case WM_MOUSEMOVE:
        // Entering is noticed by the first move, as Windows sends no message for it; the leave
        // message is then requested once.
        if (!extra.input.Hot()) {
          extra.input.MouseEnter();
          TrackMouseLeave(window);
        }
        extra.input.MouseMove(PointerInside(window, lparam));
        break;
      case WM_LBUTTONUP:
        // Whether the release clicks is settled from the pointer's place before the capture goes.
        // The capture is given back only if this window holds it.
        click = extra.input.MouseUp(PointerInside(window, lparam));
        if (GetCapture() == window) ReleaseCapture();
        break;
      case WM_MOUSELEAVE:
        extra.input.MouseLeave();
        break;
      case WM_KEYDOWN:
        // Enter clicks right here, while Space only presses the button and clicks in WM_KEYUP.
        click = extra.input.KeyDown(KeyOf(wparam), enabled);
        break;
      case WM_KEYUP:
        click = extra.input.KeyUp(KeyOf(wparam));
        break;
      case WM_GETDLGCODE:
        // With this message `wparam` holds the key being asked about. Claiming Enter brings it to
        // this button; otherwise the dialog's keyboard handling would take it for the default
        // button.
        result = DLGC_BUTTON | (wparam == VK_RETURN ? DLGC_WANTMESSAGE : 0);
        return true;
      case WM_ERASEBKGND:
        // Reported as done although nothing is painted: DrawItem erases the background itself, and
        // a second erase before it could flicker.
        result = 1;
        return true;
      default:
        return false;
    }
    // The hot or pressed look may have changed, so the button is repainted without an erase.
    InvalidateRect(window, nullptr, FALSE);
    // Comes last, once the input state is updated and the repaint requested, because the form's
    // click handling can run other code. The control is not used after it.
    if (click) dialog.Form().Click(*control.component);
    return true;
  }
  void DrawItem(Win32ControlHost& dialog, Win32Control& control,
                const DRAWITEMSTRUCT& draw) const override {
    const auto* extra = static_cast<const PngButtonExtra*>(control.extra.get());
    RECT area = draw.rcItem;
    // The background is erased as each drawing starts: the button also draws itself, without an
    // erase, when its focus changes.
    EraseBackground(dialog, control, draw.hDC,
                    PngControlErase(dialog.Form(), *control.component, Facts(dialog)));
    // Without pictures and input state there is only the background to show.
    if (extra == nullptr) return;
    std::array<bool, 4> present{};
    // A picture that was missing or could not be decoded has a width of 0 and counts as not
    // present, which brings in the fallback drawing.
    for (size_t i = 0; i < 4; ++i) present[i] = extra->pictures[i].Width > 0;
    const PngButtonDrawing drawing =
        ChoosePngButtonDrawing(IsWindowEnabled(control.window) != FALSE, extra->input.Pressed(),
                               extra->input.Hot(), present);
    const RgbaImage& picture = extra->pictures[static_cast<size_t>(drawing.picture)];
    // The effects return new images, so the stored picture stays as it was. A pressed button with
    // only a normal picture gets that picture and kDarken: a channel of 200 is shown as 160.
    const RgbaImage shown =
        drawing.fallback == PngFallback::kGreyscale  ? Greyscale(picture)
        : drawing.fallback == PngFallback::kDarken   ? Darkened(picture, kPngButtonShadePercent)
        : drawing.fallback == PngFallback::kBrighten ? Brightened(picture, kPngButtonShadePercent)
                                                     : picture;
    // The same inset as in the button's size, so the picture is centred with two pixels free on
    // every side.
    DrawRgbaImage(draw.hDC, shown, area.left + kPngButtonInset, area.top + kPngButtonInset);
    const LRESULT ui_state = SendMessageA(control.window, WM_QUERYUISTATE, 0, 0);
    // Drawn around the whole button, outside the picture, which is what the inset leaves room for.
    if (GetFocus() == control.window && (ui_state & UISF_HIDEFOCUS) == 0) {
      DrawFocusRect(draw.hDC, &area);
    }
  }

 private:
  // Each step runs only if the one before it succeeded, and a failure gives an empty picture. The
  // bytes belong to the loaded module and need no freeing; decoding turns them into a picture of
  // its own.
  static RgbaImage ResourcePng(const std::string& name) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10));
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return {};
    try {
      return DecodePng({static_cast<const char*>(bytes), SizeofResource(module, found)});
    } catch (const EImageError&) {
      // Unlike a picture from the dialog file, one that fails to decode here is not logged.
      return {};
    }
  }

  bool back_;
};

// ---- TGlowLabel ---------------------------------------------------------------------------------

// A label drawn by its owner: on glass as composited text with its glow, elsewhere as plain
// text inside its glow margin (its bounds carry the margin). Auto-sized, it takes the size of
// its text measured as for a plain label, and keeps it as the text and the font change.
class GlowLabelWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    // Without SS_NOTIFY a static window sends no click notification, and Command would not see
    // STN_CLICKED.
    return {"STATIC", SS_OWNERDRAW | SS_NOTIFY, 0, TextProperty(c, "Caption")};
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    FitToText(dialog, control);
  }
  bool ApplyProperty(Win32ControlHost& dialog, Win32Control& control,
                     const std::string& property) const override {
    if (property == "Glow" || property == "GlowSize" || property == "Layout") {
      // The bounds already carry the new margin; the layout is read at the next paint.
      InvalidateRect(control.window, nullptr, TRUE);
      return true;
    }
    if (property == "Caption" || property == "AutoSize" || property == "WordWrap" ||
        property == "ShowAccelChar") {
      // These properties change the measured size, or whether the label is measured at all.
      // FitToText itself does nothing while AutoSize is off.
      FitToText(dialog, control);
      InvalidateRect(control.window, nullptr, TRUE);
    }
    return false;
  }
  void AfterMessage(Win32ControlHost& dialog, Win32Control& control, UINT message) const override {
    // A font change reaches the window after the model: measured again in the new font.
    if (message == WM_SETFONT) FitToText(dialog, control);
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    if (code == STN_CLICKED) dialog.Form().Click(*control.component);
  }
  void DrawItem(Win32ControlHost& dialog, Win32Control& control,
                const DRAWITEMSTRUCT& draw) const override {
    TDialogComponent& c = *control.component;
    GlowTextPaint paint;
    paint.background = dialog.BackgroundOf(c);
    // Takes the margin that was really added to the bounds instead of working it out from
    // GlowSize, so the text is inset by just what the bounds carry.
    paint.margin = dialog.Form().State(c).GlowMarginAdded;
    paint.enabled = IsWindowEnabled(control.window) != FALSE;
    paint.layout = TextLayoutOf(TextProperty(c, "Layout"));
    // Without a margin the glow size is passed as 0, even if the GlowSize property holds another
    // value. Wrapped text breaks at words and ends in an ellipsis where it does not fit; other
    // text stays on one line.
    paint.text = {
        .text = TextProperty(c, "Caption"),
        .font = control.font,
        .colour = ToColorRef(NamedIntegerProperty(c, "Font.Color"), GetSysColor(COLOR_WINDOWTEXT)),
        .glow_size = paint.margin > 0 ? IntegerProperty(c, "GlowSize") : 0,
        .format =
            (BooleanProperty(c, "WordWrap") ? DT_WORDBREAK | DT_END_ELLIPSIS : DT_SINGLELINE) |
            AlignmentFormat(c) | PrefixFormat(c)};
    // The glass question is asked again at each paint, so the same label can change between
    // composited and plain text.
    DrawGlowText(dialog.ThemeLibrary(), control.window, draw.hDC, draw.rcItem, paint,
                 OnGlass(dialog, c));
  }

 private:
  static UINT AlignmentFormat(const TDialogComponent& c) {
    const std::string alignment = TextProperty(c, "Alignment");
    return alignment == "taCenter" ? DT_CENTER : alignment == "taRightJustify" ? DT_RIGHT : DT_LEFT;
  }
  static UINT PrefixFormat(const TDialogComponent& c) {
    return BooleanProperty(c, "ShowAccelChar") ? 0 : DT_NOPREFIX;
  }

  // The text's size as a plain label measures it: an empty caption (or a lone accelerator
  // marker) as one space, a word-wrapped one within the plain label's width.
  static void FitToText(Win32ControlHost& dialog, Win32Control& control) {
    TDialogComponent& c = *control.component;
    if (!BooleanProperty(c, "AutoSize")) return;
    std::string text = TextProperty(c, "Caption");
    // An empty text would measure no height; the added space gives the label the height of one
    // line.
    if (text.empty() || (BooleanProperty(c, "ShowAccelChar") && text == "&")) text += ' ';
    const int margin = dialog.Form().State(c).GlowMarginAdded;
    // The measurement is for the plain label, so the margin comes off both sides: a width of 112
    // with a margin of 6 leaves 100 for wrapping. The lower limit of 0 covers a label narrower
    // than its margins.
    RECT measured{0, 0, std::max(IntegerProperty(c, "Width") - 2 * margin, 0), 0};
    const UINT format = DT_CALCRECT | DT_EXPANDTABS | PrefixFormat(c) |
                        (BooleanProperty(c, "WordWrap") ? DT_WORDBREAK : 0);
    // The screen's device context will do, since DT_CALCRECT only measures and draws nothing. The
    // label's font has to be selected into it, or the size would be that of another font.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old_font = SelectObject(dc, control.font);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured, format);
    SelectObject(dc, old_font);
    ReleaseDC(nullptr, dc);
    // Hands over the bare text size, without the margin.
    FitGlowLabelToText(dialog.Form(), c, measured.right, measured.bottom);
  }
};

// ---- TAeroPngImage ------------------------------------------------------------------------------

class PngImageExtra : public Win32ControlExtra {
 public:
  RgbaImage picture;
};

// The picture at its exact size, half-transparent while the control is disabled.
class PngImageWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent&) const override {
    return {"STATIC", SS_OWNERDRAW, 0, ""};
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    auto extra = std::make_unique<PngImageExtra>();
    extra->picture = StoredPng(dialog, *control.component, "PngImage.Data");
    // Read before the move below, which leaves the local pointer empty.
    const int width = extra->picture.Width;
    const int height = extra->picture.Height;
    control.extra = std::move(extra);
    // With no picture the control keeps the size from the model.
    if (width > 0 && height > 0) {
      SetIntegerProperty(*control.component, "Width", width);
      SetIntegerProperty(*control.component, "Height", height);
    }
  }
  bool ApplyProperty(Win32ControlHost&, Win32Control& control,
                     const std::string& property) const override {
    if (property == "Enabled") InvalidateRect(control.window, nullptr, TRUE);
    return false;
  }
  void DrawItem(Win32ControlHost& dialog, Win32Control& control,
                const DRAWITEMSTRUCT& draw) const override {
    const RECT area = draw.rcItem;
    // The background goes first, as the picture may have transparent parts and is drawn over it.
    EraseBackground(dialog, control, draw.hDC,
                    PngControlErase(dialog.Form(), *control.component, Facts(dialog)));
    const auto* extra = static_cast<const PngImageExtra*>(control.extra.get());
    if (extra == nullptr) return;
    const bool enabled = BooleanProperty(*control.component, "Enabled");
    // The half-transparent copy is made for this paint only, so enabling the control again shows
    // the stored picture at full strength.
    DrawRgbaImage(draw.hDC, enabled ? extra->picture : HalfTransparent(extra->picture), area.left,
                  area.top);
  }
};

// One constant object serves every control of a kind, so a view class must not keep the state of a
// single control in its own members. The two PNG buttons share a class and differ in the
// constructor's flag.
const AeroButtonWindow kAeroButtonWindow{};
const PngButtonWindow kPngButtonWindow{false};
const PngButtonWindow kBackButtonWindow{true};
const GlowLabelWindow kGlowLabelWindow{};
const PngImageWindow kPngImageWindow{};

}  // namespace

// The pointers refer to the constants above, so the caller must not delete them. For a view that
// is not one of these kinds the result is nullptr, which the caller has to check.
const Win32ControlView* Win32AeroView(ControlView view) {
  switch (view) {
    case ControlView::kAeroButton:
      return &kAeroButtonWindow;
    case ControlView::kPngButton:
      return &kPngButtonWindow;
    case ControlView::kBackButton:
      return &kBackButtonWindow;
    case ControlView::kGlowLabel:
      return &kGlowLabelWindow;
    case ControlView::kPngImage:
      return &kPngImageWindow;
    default:
      return nullptr;
  }
}

}  // namespace qex
