#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/win32/testing/win32_dialog_fixture.h"

namespace qex {
namespace {

// A picture of two pixels: opaque red and half-transparent green.
constexpr char kTwoPixelPng[] =
    "89504E470D0A1A0A0000000D4948445200000002000000010806000000F4227F8A0000000F49444154789C63F8"
    "CFC0F01F081B001079037E7D63CED70000000049454E44AE426082";

std::string AeroPage() {
  const std::string png = kTwoPixelPng;
  return R"(object Page: TPoolTemplate
  BorderStyle = bsDialog
  Caption = 'Aero'
  Color = clWhite
  ClientWidth = 400
  ClientHeight = 300
  object Next: TAeroButton
    Left = 300
    Top = 260
    Width = 75
    Height = 25
    Caption = '&Next'
    Tag = 1
  end
  object Picture: TAeroPngButton
    Left = 20
    Top = 20
    Width = 36
    Height = 36
    Tag = 1
    PngImage.Data = {)" +
         png + R"(}
  end
  object Back: TAeroBackButton
    Left = 100
    Top = 20
    Width = 36
    Height = 36
    Tag = 2
  end
  object Glowing: TGlowLabel
    Left = 10
    Top = 200
    Width = 100
    Height = 20
    AutoSize = False
    Caption = 'Glowing'
    Glow = True
    GlowSize = 10
  end
  object Plain: TGlowLabel
    Left = 10
    Top = 230
    Width = 100
    Height = 20
    AutoSize = False
    Caption = 'Plain'
  end
  object Image: TAeroPngImage
    Left = 200
    Top = 20
    Width = 32
    Height = 32
    PngImage.Data = {)" +
         png + R"(}
  end
  object Tall: TGlowLabel
    Left = 250
    Top = 100
    Width = 100
    Height = 60
    AutoSize = False
    Caption = 'Low'
  end
end)";
}

class Win32AeroViewsTest : public Win32DialogFixture {
 protected:
  void SetUp() override { ShowDialog(AeroPage()); }

  // The control's window in the dialog's client coordinates.
  RECT Bounds(std::string_view name) {
    RECT bounds{};
    GetWindowRect(Window(name), &bounds);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
  }
  COLORREF Pixel(std::string_view name, int x, int y) {
    HWND window = Window(name);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
  }
  void Mouse(std::string_view name, UINT message, int x, int y) {
    SendMessageA(Window(name), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                 MAKELPARAM(x, y));
  }
};

TEST_F(Win32AeroViewsTest, ControlsTakeTheSizesOfTheirPicturesAndGlow) {
  ASSERT_TRUE(IsWindowVisible(dialog));
  const struct {
    const char* name;
    RECT bounds;
  } kCases[] = {
      // The picture and two pixels on every side.
      {"Picture", {20, 20, 26, 25}},
      // The back button's own 30-pixel picture at 96 pixels per inch.
      {"Back", {100, 20, 134, 54}},
      // GlowSize 10: 6 pixels on every side (the label's own bounds carry them).
      {"Glowing", {4, 194, 116, 226}},
      {"Plain", {10, 230, 110, 250}},
      // Exactly the picture.
      {"Image", {200, 20, 202, 21}},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const RECT bounds = Bounds(test.name);
    EXPECT_EQ(bounds.left, test.bounds.left);
    EXPECT_EQ(bounds.top, test.bounds.top);
    EXPECT_EQ(bounds.right, test.bounds.right);
    EXPECT_EQ(bounds.bottom, test.bounds.bottom);
  }
  EXPECT_EQ(GetWindowLongPtrA(Window("Next"), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
}

// The text of a label taller than its text lies at the top, in the middle or at the bottom, as
// its Layout says, whether it is one line or wrapped.
TEST_F(Win32AeroViewsTest, GlowLabelPlacesItsTextAsItsLayoutSays) {
  const struct {
    const char* layout;
    const char* word_wrap;
  } kCases[] = {{"tlTop", "False"}, {"tlCenter", "False"}, {"tlBottom", "False"},
                {"tlTop", "True"},  {"tlCenter", "True"},  {"tlBottom", "True"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.layout) + " word wrap " + c.word_wrap);
    SetProperty(Control("Tall"), "WordWrap", c.word_wrap);
    SetProperty(Control("Tall"), "Layout", c.layout);
    ExpectTextWhereLayoutSays("Tall", c.layout);
  }
}

TEST_F(Win32AeroViewsTest, PngButtonLooksFollowTheMouseAndTheFallbacks) {
  // The red pixel, drawn two pixels in.
  EXPECT_EQ(Pixel("Picture", 2, 2), RGB(255, 0, 0));
  RECT bounds{};
  GetWindowRect(Window("Picture"), &bounds);
  SetCursorPos(bounds.left + 3, bounds.top + 3);
  Mouse("Picture", WM_MOUSEMOVE, 3, 3);
  // No hot picture: the normal one brightened by 20 percent.
  EXPECT_EQ(Pixel("Picture", 2, 2), RGB(255, 51, 51));
  Mouse("Picture", WM_LBUTTONDOWN, 3, 3);
  // No down picture: darkened by 20 percent.
  EXPECT_EQ(Pixel("Picture", 2, 2), RGB(204, 0, 0));
  // Released outside: no click.
  Mouse("Picture", WM_MOUSEMOVE, 50, 50);
  Mouse("Picture", WM_LBUTTONUP, 50, 50);
  EXPECT_EQ(form->DialogResult, -1);
  // Released inside: the button's Tag-1 click.
  Mouse("Picture", WM_LBUTTONDOWN, 3, 3);
  Mouse("Picture", WM_LBUTTONUP, 3, 3);
  EXPECT_EQ(form->DialogResult, kDialogResultNext);
  // Disabled without a disabled picture: greyscale.
  SetProperty(Control("Picture"), "Enabled", "False");
  Mouse("Picture", WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(Pixel("Picture", 2, 2), RGB(76, 76, 76));
}

TEST_F(Win32AeroViewsTest, BackButtonShowsItsOwnPictureAndClicksBack) {
  // Above the arrow, the round picture is blue; the arrow in its middle is white.
  const COLORREF body = Pixel("Back", 17, 8);
  EXPECT_GT(GetBValue(body), GetRValue(body) + 80);
  EXPECT_EQ(Pixel("Back", 17, 17), RGB(255, 255, 255));
  // Disabled, without its own disabled picture it would be grey; it has one.
  SetProperty(Control("Back"), "Enabled", "False");
  const COLORREF disabled = Pixel("Back", 17, 8);
  EXPECT_EQ(GetRValue(disabled), GetBValue(disabled));
  SetProperty(Control("Back"), "Enabled", "True");
  SetFocus(Window("Back"));
  SendMessageA(Window("Back"), WM_KEYDOWN, VK_SPACE, 0);
  SendMessageA(Window("Back"), WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(form->DialogResult, kDialogResultBack);
}

TEST_F(Win32AeroViewsTest, DisabledPngImageIsHalfTransparent) {
  EXPECT_EQ(Pixel("Image", 0, 0), RGB(255, 0, 0));
  SetProperty(Control("Image"), "Enabled", "False");
  // Half of the red over the white form.
  const COLORREF half = Pixel("Image", 0, 0);
  EXPECT_EQ(GetRValue(half), 255);
  EXPECT_NEAR(GetGValue(half), 128, 2);
}

TEST_F(Win32AeroViewsTest, AeroButtonClicksAsAPushButton) {
  SendMessageA(Window("Next"), BM_CLICK, 0, 0);
  EXPECT_EQ(form->DialogResult, kDialogResultNext);
}

// A picture of two pixels: opaque red, and one that lets its background through.
constexpr char kRedAndClearPng[] =
    "89504E470D0A1A0A0000000D4948445200000002000000010806000000F4227F8A0000000F4944415478DA63F8"
    "CFC000440C0C000CFC01FFE586A8D20000000049454E44AE426082";

// A page with a glass band along its bottom (from y 240): a PNG button, a PNG image and a label
// on it, a PNG button above it, a push button, an edit, a glass component, and glowing labels whose
// bounds the rules copy into report labels.
std::string GlassPage() {
  const std::string png = kRedAndClearPng;
  return R"(object Page: TPoolTemplate
  BorderStyle = bsDialog
  Caption = 'Glass'
  Color = clWhite
  ClientWidth = 400
  ClientHeight = 300
  GlassFrame.Enabled = True
  GlassFrame.Bottom = 60
  object OnGlass: TAeroPngButton
    Left = 20
    Top = 250
    PngImage.Data = {)" +
         png + R"(}
  end
  object Image: TAeroPngImage
    Left = 60
    Top = 250
    PngImage.Data = {)" +
         png + R"(}
  end
  object OffGlass: TAeroPngButton
    Left = 20
    Top = 20
    PngImage.Data = {)" +
         png + R"(}
  end
  object Push: TButton
    Left = 100
    Top = 20
    Width = 75
    Height = 25
    Caption = 'Push'
  end
  object Entry: TEdit
    Left = 200
    Top = 20
    Width = 100
    Height = 21
  end
  object GlassLabel: TLabel
    Left = 100
    Top = 250
    Width = 80
    Height = 16
    Caption = 'On glass'
  end
  object Glass: TVistaGlass
    GlassBottom = 60
  end
  object Auto: TGlowLabel
    Left = 10
    Top = 100
    Caption = 'Glowing text'
    Glow = True
    GlowSize = 10
  end
  object AutoLeft: TLabel
    Left = 200
    Top = 100
    Width = 60
    Height = 16
  end
  object AutoWidth: TLabel
    Left = 200
    Top = 120
    Width = 60
    Height = 16
  end
  object AutoHeight: TLabel
    Left = 200
    Top = 140
    Width = 60
    Height = 16
  end
end)";
}

constexpr char kGlassRules[] =
    "IF (Auto.Width <> 0)  THEN  AutoLeft.Caption := Auto.Left;\r\n"
    "IF (Auto.Width <> 0)  THEN  AutoWidth.Caption := Auto.Width;\r\n"
    "IF (Auto.Width <> 0)  THEN  AutoHeight.Caption := Auto.Height;\r\n";

// Paint messages whose device context is given, as a hook of this thread sees them sent: a
// window painted into an off-screen buffer gets them with a memory device context.
struct BufferedPaint {
  HWND window;
  UINT message;
};
std::vector<BufferedPaint> buffered_paints;

LRESULT CALLBACK RecordBufferedPaints(int code, WPARAM wparam, LPARAM lparam) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
  if (code == HC_ACTION && (call->message == WM_PAINT || call->message == WM_PRINTCLIENT) &&
      call->wParam != 0 && GetObjectType(reinterpret_cast<HGDIOBJ>(call->wParam)) == OBJ_MEMDC) {
    buffered_paints.push_back({call->hwnd, call->message});
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

class Win32AeroGlassTest : public Win32DialogFixture {
 protected:
  COLORREF Pixel(HWND window, int x, int y) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
  }
  // The pixels of a row of the window, painted afresh.
  std::vector<COLORREF> Row(HWND window, int y) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    std::vector<COLORREF> row;
    for (int x = 0; x < client.right; ++x) row.push_back(GetPixel(dc, x, y));
    ReleaseDC(window, dc);
    return row;
  }
  // Whether the window paints itself through a buffer when it is painted afresh.
  bool PaintsBuffered(HWND window, UINT message) {
    // What waits to be painted is painted first: only the window's own painting is looked at.
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    buffered_paints.clear();
    HHOOK hook =
        SetWindowsHookExA(WH_CALLWNDPROC, RecordBufferedPaints, nullptr, GetCurrentThreadId());
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    UnhookWindowsHookEx(hook);
    for (const BufferedPaint& paint : buffered_paints) {
      if (paint.window == window && paint.message == message) return true;
    }
    return false;
  }
};

// Visual styles on, composition off: the PNG controls and the label on the glass band show the
// colour of the caption's gradient, active or inactive as the dialog is; the buffering the display
// and the glass component switch reaches the windows' painting; a glowing auto-sized label's
// bounds, as a rule reads them, are its text's size and the glow margin.
TEST_F(Win32AeroGlassTest, GlassPageErasesBuffersAndMeasuresAsTheModelSays) {
  fake.system_info.composition = false;
  ShowDialog(GlassPage(), kGlassRules);
  ASSERT_TRUE(display.ThemesActive());
  ASSERT_TRUE(IsWindowVisible(dialog));

  {
    SCOPED_TRACE("glass colours");
    SetForegroundWindow(dialog);
    ASSERT_TRUE(form->WindowIsActive());
    const COLORREF active = GetSysColor(COLOR_GRADIENTACTIVECAPTION);
    // The button's picture lies two pixels in; the image is its picture, the second pixel clear.
    EXPECT_EQ(Pixel(Window("OnGlass"), 0, 0), active);
    EXPECT_EQ(Pixel(Window("OnGlass"), 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(Window("Image"), 1, 0), active);
    EXPECT_EQ(Pixel(Window("Image"), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(Window("OffGlass"), 0, 0), RGB(255, 255, 255));
    // A label shows the glass around its text, one above the band the form's colour.
    EXPECT_EQ(Pixel(Window("GlassLabel"), 79, 15), active);
    EXPECT_EQ(Pixel(Window("AutoLeft"), 59, 15), RGB(255, 255, 255));
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(other);
    EXPECT_FALSE(form->WindowIsActive());
    const COLORREF inactive = GetSysColor(COLOR_GRADIENTINACTIVECAPTION);
    EXPECT_EQ(Pixel(Window("OnGlass"), 0, 0), inactive);
    EXPECT_EQ(Pixel(Window("Image"), 1, 0), inactive);
    EXPECT_EQ(Pixel(Window("GlassLabel"), 79, 15), inactive);
    EXPECT_EQ(Pixel(Window("OffGlass"), 0, 0), RGB(255, 255, 255));
    DestroyWindow(other);
    SetForegroundWindow(dialog);
  }
  {
    SCOPED_TRACE("buffering");
    // Without composition the form and the controls the binding prepares for glass are not
    // buffered; the Aero buttons are, off glass.
    EXPECT_FALSE(BooleanProperty(form->Form().Form(), "DoubleBuffered"));
    EXPECT_FALSE(PaintsBuffered(dialog, WM_PRINTCLIENT));
    EXPECT_FALSE(PaintsBuffered(Window("Push"), WM_PAINT));
    EXPECT_FALSE(PaintsBuffered(Window("Entry"), WM_PAINT));
    EXPECT_TRUE(PaintsBuffered(Window("OffGlass"), WM_PAINT));
    // The glass component switched on at run time buffers the controls that need it, which
    // look as before.
    const std::vector<COLORREF> unbuffered = Row(Window("Push"), 12);
    SetProperty(Control("Glass"), "GlassEnabled", "True");
    EXPECT_TRUE(PaintsBuffered(Window("Push"), WM_PAINT));
    EXPECT_TRUE(PaintsBuffered(Window("Entry"), WM_PAINT));
    EXPECT_EQ(Row(Window("Push"), 12), unbuffered);
    // The form's buffering, as the display sets it under composition.
    SetProperty(form->Form().Form(), "DoubleBuffered", "True");
    EXPECT_TRUE(PaintsBuffered(dialog, WM_PRINTCLIENT));
    EXPECT_EQ(Pixel(Window("OnGlass"), 0, 0), GetSysColor(COLOR_GRADIENTACTIVECAPTION));
  }
  {
    SCOPED_TRACE("glowing label");
    HWND label = Window("Auto");
    RECT text{};
    HDC dc = GetDC(label);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
    DrawTextA(dc, "Glowing text", -1, &text, DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    // GlowSize 10: 6 pixels on every side of the text.
    EXPECT_EQ(WindowText(Window("AutoLeft")), "4");
    EXPECT_EQ(WindowText(Window("AutoWidth")), std::to_string(text.right + 12));
    EXPECT_EQ(WindowText(Window("AutoHeight")), std::to_string(text.bottom + 12));
    RECT bounds{};
    GetWindowRect(label, &bounds);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bounds), 2);
    EXPECT_EQ(bounds.left, 4);
    EXPECT_EQ(bounds.top, 94);
    EXPECT_EQ(bounds.right - bounds.left, text.right + 12);
  }
}

}  // namespace
}  // namespace qex
