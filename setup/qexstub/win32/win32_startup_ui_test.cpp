/*
 * Drives the start-up windows on the real desktop and reads the results back through the Win32
 * API: window rectangles, the caption, and pixels of the bitmap held by the logo control. The
 * helpers build a bitmap file for the splash and turn handles into values that can be compared.
 * Each test keeps its files in a temporary folder, so logo files can be written, replaced, damaged
 * or deleted between calls. The expected places come from the same placement functions the windows
 * use, which makes the tests independent of the screen size.
 */
#include "setup/qexstub/win32/win32_startup_ui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/win32/testing/win32_test_support.h"
#include "platform/win32/win32_file_system.h"
#include "setup/dialogs/forms/png_image.h"
#include "setup/startup/startup_form_placement.h"

namespace qex {
namespace {

// A 24-bit bitmap file of the given size, all black.
void WriteBitmap(const std::string& path, int width, int height) {
  // Bitmap rows are padded to a multiple of four bytes. A width of 3 gives 9 bytes, rounded up to
  // 12; the splash's width of 200 gives 600, which needs no padding.
  const int row = (width * 3 + 3) / 4 * 4;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  // For the 200 x 120 splash this is 54 bytes of headers plus 600 * 120, or 72054 bytes.
  file.bfSize = file.bfOffBits + row * height;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out << std::string(static_cast<size_t>(row * height), '\0');
}

// Gives the outer rectangle in screen coordinates, the form in which the placement functions
// return their results.
ScreenRect Place(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return ScreenRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// A 3 x 2 PNG picture: a red row above a blue one.
constexpr char kSmallPng[] =
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00"
    "\x00\x02\x08\x06\x00\x00\x00\x9D\x74\x66\x1A\x00\x00\x00\x12\x49\x44\x41\x54\x78\xDA\x63"
    "\xF8\xCF\xC0\xF0\x1F\x86\x19\x90\xD8\xFF\x01\x95\x84\x0B\xF5\x71\x37\x98\xB5\x00\x00\x00"
    "\x00\x49\x45\x4E\x44\xAE\x42\x60\x82";

// The logo control's place in the progress form's client area.
ScreenRect LogoPlace(const Win32StartupUi& ui) {
  RECT r{};
  GetWindowRect(ui.logo(), &r);
  // Maps both corners of the rectangle, as two points, from the screen to the form's client area,
  // so the result does not depend on where the form stands.
  MapWindowPoints(nullptr, ui.progress_form(), reinterpret_cast<POINT*>(&r), 2);
  return ScreenRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The handle still belongs to the window object. Callers may compare it and read its pixels but
// must not delete it.
HBITMAP LogoBitmap(const Win32StartupUi& ui) {
  return reinterpret_cast<HBITMAP>(SendMessageA(ui.logo(), STM_GETIMAGE, IMAGE_BITMAP, 0));
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  // GetPixel needs the bitmap selected into a device context. The earlier object is put back
  // before the context is deleted, which leaves the bitmap free to be selected again.
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const COLORREF pixel = GetPixel(dc, x, y);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return pixel;
}

// Runs the same checks with and without a splash, using a new object for each pass.
TEST(Win32StartupUiTest, ProgressFormBelowTheSplashOrCentred) {
  platform::TempFolder temp("startup_ui");
  WriteBitmap(temp.path() + "setup.bmp", 200, 120);
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  for (bool with_splash : {true, false}) {
    SCOPED_TRACE(with_splash);
    Win32StartupUi ui(true);
    ui.ShowStartupForms(with_splash ? temp.path() + "setup.bmp" : "", "Kestrova Wizard",
                        "Kestrova is preparing", temp.path() + "kestrova.png");
    ASSERT_NE(ui.progress_form(), nullptr);
    RECT client{};
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    GetClientRect(ui.progress_form(), &client);
    EXPECT_EQ(client.right, 369);
    EXPECT_EQ(client.bottom, 89);
    char caption[64] = {};
    GetWindowTextA(ui.progress_form(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Kestrova Wizard");
    EXPECT_TRUE(IsWindowVisible(ui.progress_form()));
    const ScreenRect form = Place(ui.progress_form());
    if (with_splash) {
      ASSERT_NE(ui.splash(), nullptr);
      const ScreenRect splash = Place(ui.splash());
      EXPECT_EQ(splash, CentreOnScreen(200, 120, screen_width, screen_height));
      // The form's own outer size goes into the expected place, because caption and border sizes
      // differ between desktops.
      EXPECT_EQ(form,
                PlaceProgressForm(splash, form.width, form.height, screen_width, screen_height));
    } else {
      EXPECT_EQ(ui.splash(), nullptr);
      EXPECT_EQ(form, CentreOnScreen(form.width, form.height, screen_width, screen_height));
    }
    // With a maximum of 2 and a position of 1, the following step reaches the end of the range.
    ui.SetStartupProgress(2, 1);
    ui.StepStartupProgress();
    ui.CloseStartupForms();
    EXPECT_EQ(ui.progress_form(), nullptr);
  }
}

// Shows the form once as on XP and once as before it, with the same logo path.
TEST(Win32StartupUiTest, LogoWrittenAndShownOnXpAndLater) {
  platform::TempFolder temp("startup_ui");
  const std::string logo = temp.path() + "kestrova.png";
  {
    // The inner block destroys this object, and with it the windows, before the second part
    // begins.
    Win32StartupUi ui(true);
    EXPECT_EQ(ui.ShowStartupForms("", "Kestrova Wizard", "Kestrova is preparing", logo), "");
    EXPECT_EQ(DecodePng(platform::Win32FileSystem().ReadFile(logo).value()).Width, 32);
    ASSERT_NE(ui.logo(), nullptr);
    // The written logo is 32 x 32, so sizing the control to the picture leaves its first size
    // unchanged.
    EXPECT_EQ(LogoPlace(ui), (ScreenRect{16, 16, 32, 32}));
    EXPECT_TRUE(IsWindowVisible(ui.logo()));
    // The transparent corner shows the form's colour; the arrow in the middle is white.
    ASSERT_NE(LogoBitmap(ui), nullptr);
    EXPECT_EQ(PixelOf(LogoBitmap(ui), 0, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelOf(LogoBitmap(ui), 16, 9), RGB(255, 255, 255));
  }
  // With the file gone, finding it later would prove that the form before XP had written it.
  ASSERT_TRUE(DeleteFileA(logo.c_str()));
  Win32StartupUi before_xp(false);
  EXPECT_EQ(before_xp.ShowStartupForms("", "Kestrova Wizard", "Kestrova is preparing", logo), "");
  EXPECT_EQ(before_xp.logo(), nullptr);
  EXPECT_FALSE(platform::Win32FileSystem().Attributes(logo).has_value());
  // The file does not exist here. The empty answer shows that the reload returns before it tries
  // to read.
  EXPECT_EQ(before_xp.ReloadLogo(logo), "");
}

TEST(Win32StartupUiTest, LogoThatCannotBeWrittenIsReported) {
  platform::TempFolder temp("startup_ui");
  // The folder in this path is not created, so the file cannot be written.
  const std::string logo = temp.path() + "missing\\kestrova.png";
  Win32StartupUi ui(true);
  EXPECT_EQ(ui.ShowStartupForms("", "Kestrova Wizard", "Kestrova is preparing", logo),
            "Unable to write the logo " + logo);
  // A logo problem is reported but does not keep the form from showing.
  EXPECT_TRUE(IsWindowVisible(ui.progress_form()));
}

// First replaces the logo with a smaller picture, then tries three bad files in turn and expects
// the small picture to stay.
TEST(Win32StartupUiTest, ReloadShowsAReplacedLogoAndKeepsItWhenTheFileIsBad) {
  platform::TempFolder temp("startup_ui");
  const std::string logo = temp.path() + "kestrova.png";
  // The explicit length keeps the zero bytes inside the picture, where a plain C string would
  // stop. The subtraction drops the literal's own closing zero.
  const std::string small_png(kSmallPng, sizeof kSmallPng - 1);
  Win32StartupUi ui(true);
  ASSERT_EQ(ui.ShowStartupForms("", "Kestrova Wizard", "Kestrova is preparing", logo), "");
  ASSERT_TRUE(platform::WriteTestFile(logo, small_png));
  EXPECT_EQ(ui.ReloadLogo(logo), "");
  EXPECT_EQ(LogoPlace(ui), (ScreenRect{16, 16, 3, 2}));
  const HBITMAP shown = LogoBitmap(ui);
  // The point 2, 1 is the last pixel of the lower row, so blue shows that the picture is neither
  // cut off nor upside down.
  EXPECT_EQ(PixelOf(shown, 2, 1), RGB(0, 0, 255));

  struct Case {
    const char* name;
    std::string bytes;  // empty: no file
    std::string problem;
  } cases[] = {
      {"missing", "", "Unable to read the logo " + logo},
      {"not a picture", "GIF89a", "The logo " + logo + " is not a PNG picture"},
      {"damaged", small_png.substr(0, 45), "The logo " + logo + " is damaged: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file of the pass before, so that the row without bytes really finds none.
    DeleteFileA(logo.c_str());
    if (!c.bytes.empty()) {
      ASSERT_TRUE(platform::WriteTestFile(logo, c.bytes));
    }
    // Only the start is compared, since the decoder's own message follows the text for a damaged
    // file.
    EXPECT_TRUE(ui.ReloadLogo(logo).starts_with(c.problem));
    // An equal handle means that the control was never given another bitmap.
    EXPECT_EQ(LogoBitmap(ui), shown);
    EXPECT_EQ(LogoPlace(ui), (ScreenRect{16, 16, 3, 2}));
  }
}

}  // namespace
}  // namespace qex
