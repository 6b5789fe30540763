#include <gtest/gtest.h>
#include <windows.h>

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
    Caption = 'Glowing'
    Glow = True
    GlowSize = 10
  end
  object Plain: TGlowLabel
    Left = 10
    Top = 230
    Width = 100
    Height = 20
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
      // GlowSize 10: 6 pixels on every side.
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

}  // namespace
}  // namespace qex
