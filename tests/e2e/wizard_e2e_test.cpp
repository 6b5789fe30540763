// The demo setup's wizard shown by the real setup program and driven from here by clicks on its
// windows: welcome, licence (Next only after scrolling to the end), destination folder (Back
// once) and finish; a rich-text licence that fits and one that needs scrolling; and its page of
// Aero controls, glowing label, index page and animation, checked on screen. Each page is saved as
// a bitmap in wizard_screenshots_e2e/.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "setup/dialogs/forms/png_image.h"
#include "setup/dialogs/host/win32/window_screenshot.h"
#include "tests/e2e/remote_controls.h"
#include "tests/e2e/setup_folder.h"
#include "tools/wizard_driver/wizard_clicks.h"

namespace qex::e2e {
namespace {

using wizard::ClickAndWaitFor;
using wizard::PageButton;
using wizard::PageEdit;

constexpr char kWizard[] = R"([product]
code = {22222222-2222-3333-4444-555555555555}
title = Demo Product
package code = {BBBBBBBB-2222-3333-4444-555555555555}
version = 1.0
language = English

[statements]
Set Variable
  |GREETING
  |Welcome
Wizard Loop
Display Dialog
  |welcome
  |
  |
  |
Display Dialog
  |licence
  |
  |
  |
Display Dialog
  |destination
  |
  |
  |
Display Dialog
  |finish
  |
  |
  |
End
Terminate with Exit Code
  |9
)";

TEST(WizardRunTest, ScriptedClicksThroughTheDemoWizard) {
  CreateDirectoryA("wizard_screenshots_e2e", nullptr);
  SetupFolder setup("e2e_wizard");
  setup.Pack(kWizard);
  setup.AddResource("wizard.res");
  HANDLE process = setup.Start("", false);
  wizard::ProcessGuard guard(process);
  const DWORD setup_id = GetProcessId(process);

  HWND welcome = wizard::WaitForPage(setup_id, WizardPage("Welcome"));
  ASSERT_NE(welcome, nullptr);
  SaveWindowScreenshot(welcome, "wizard_screenshots_e2e\\1_welcome.bmp");
  HWND licence = ClickAndWaitFor(setup_id, welcome, "&Next >", WizardPage("Licence Agreement"));
  ASSERT_NE(licence, nullptr);
  SaveWindowScreenshot(licence, "wizard_screenshots_e2e\\2_licence.bmp");
  EXPECT_FALSE(IsWindowEnabled(PageButton(licence, "&Next >")));
  SendMessageA(PageEdit(licence), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_TRUE(IsWindowEnabled(PageButton(licence, "&Next >")));
  HWND destination =
      ClickAndWaitFor(setup_id, licence, "&Next >", WizardPage("Destination Folder"));
  ASSERT_NE(destination, nullptr);
  SaveWindowScreenshot(destination, "wizard_screenshots_e2e\\3_destination.bmp");
  licence = ClickAndWaitFor(setup_id, destination, "< &Back", WizardPage("Licence Agreement"));
  ASSERT_NE(licence, nullptr);
  // Read once, the licence keeps Next enabled.
  EXPECT_TRUE(IsWindowEnabled(PageButton(licence, "&Next >")));
  destination = ClickAndWaitFor(setup_id, licence, "&Next >", WizardPage("Destination Folder"));
  ASSERT_NE(destination, nullptr);
  // A typed folder reaches the script's TARGETDIR, which the finish page shows.
  SetWindowTextA(PageEdit(destination), "C:\\Demo Product");
  HWND finish = ClickAndWaitFor(setup_id, destination, "&Next >", WizardPage("Finished"));
  ASSERT_NE(finish, nullptr);
  char done[256] = {};
  GetWindowTextA(FindWindowExA(finish, nullptr, "STATIC", nullptr), done, sizeof done);
  EXPECT_NE(std::string(done).find("installed in C:\\Demo Product."), std::string::npos) << done;
  SaveWindowScreenshot(finish, "wizard_screenshots_e2e\\4_finish.bmp");
  EXPECT_TRUE(wizard::ClickUntilExit(process, finish, "&Finish"));
  EXPECT_EQ(SetupFolder::Wait(process), 9u);
}

constexpr char kRichLicence[] = R"([product]
code = {44444444-7777-3333-4444-555555555555}
title = Demo Product
package code = {EEEEEEEE-7777-3333-4444-555555555555}
version = 1.0
language = English

[statements]
Wizard Loop
Display Dialog
  |rich_licence
  |
  |
  |
End
Terminate with Exit Code
  |9
)";

// A rich edit hides the vertical bar its licence does not need: a licence that fits opens the
// gate at once; a long one only once it is read to its end, by the scroll bar and the keyboard.
TEST(WizardRunTest, RichTextLicenceOpensItsGateWhenReadToTheEnd) {
  const struct {
    const char* archive;
    bool fits;
  } kCases[] = {{"rich_short.res", true}, {"rich_long.res", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.archive);
    SetupFolder setup("e2e_rich_licence");
    setup.Pack(kRichLicence);
    setup.AddResource(c.archive);
    HANDLE process = setup.Start("", false);
    wizard::ProcessGuard guard(process);
    HWND page = wizard::WaitForPage(GetProcessId(process), WizardPage("Rich Licence"));
    ASSERT_NE(page, nullptr);
    HWND next = PageButton(page, "&Next >");
    HWND terms = ChildAt(page, 200, 100).window;
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(IsWindowEnabled(next) != FALSE, c.fits);
    if (!c.fits) {
      // One line down by the bar is not the end; Page Down is pressed until it is.
      SendMessageA(terms, WM_VSCROLL, SB_LINEDOWN, 0);
      EXPECT_FALSE(IsWindowEnabled(next));
      int pages = 0;
      for (; pages < 100 && !IsWindowEnabled(next); ++pages) {
        SendMessageA(terms, WM_KEYDOWN, VK_NEXT, 1);
        SendMessageA(terms, WM_KEYUP, VK_NEXT, static_cast<LPARAM>(0xC0000001));
      }
      EXPECT_GT(pages, 1);
      EXPECT_TRUE(IsWindowEnabled(next));
    }
    EXPECT_TRUE(wizard::ClickUntilExit(process, page, "&Next >"));
    EXPECT_EQ(SetupFolder::Wait(process), 9u);
  }
}

constexpr char kShowcase[] = R"([product]
code = {33333333-2222-3333-4444-555555555555}
title = Demo Product
package code = {CCCCCCCC-2222-3333-4444-555555555555}
version = 1.0
language = English

[statements]
Wizard Loop
Display Dialog
  |showcase
  |
  |
  |
Display Dialog
  |finish
  |
  |
  |
End
Terminate with Exit Code
  |9
)";

// A pixel of a captured page (client coordinates).
COLORREF PixelAt(const RgbaImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.Width || y >= image.Height) return CLR_INVALID;
  const uint8_t* pixel = &image.Pixels[(static_cast<size_t>(y) * image.Width + x) * 4];
  return RGB(pixel[0], pixel[1], pixel[2]);
}

// Captures the page until `shows` holds for the capture, for up to ten seconds; the last
// capture.
RgbaImage CaptureUntil(HWND page, const std::function<bool(const RgbaImage&)>& shows) {
  RgbaImage image = CaptureWindow(page);
  for (int poll = 0; poll < 100 && !shows(image); ++poll) {
    Sleep(100);
    image = CaptureWindow(page);
  }
  return image;
}

// The pixels of a part of a captured page, row by row.
std::vector<COLORREF> PixelsIn(const RgbaImage& image, const RECT& part) {
  std::vector<COLORREF> pixels;
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) pixels.push_back(PixelAt(image, x, y));
  }
  return pixels;
}

// Link text (the viewer's link colour) in the band of rows of the page.
bool ShowsLinkText(const RgbaImage& image, const RECT& band) {
  for (int y = band.top; y < band.bottom; ++y) {
    for (int x = band.left; x < band.right; ++x) {
      if (PixelAt(image, x, y) == RGB(0, 0, 204)) return true;
    }
  }
  return false;
}

TEST(WizardRunTest, AeroPageShowsItsControlsAndFollowsTheMouse) {
  CreateDirectoryA("wizard_screenshots_e2e", nullptr);
  SetupFolder setup("e2e_showcase");
  setup.Pack(kShowcase);
  setup.AddResource("wizard.res");
  HANDLE process = setup.Start("", false);
  wizard::ProcessGuard guard(process);
  HWND page = wizard::WaitForPage(GetProcessId(process), WizardPage("Aero Controls"));
  ASSERT_NE(page, nullptr);
  SaveWindowScreenshot(page, "wizard_screenshots_e2e\\5_aero.bmp");

  // Where the page's controls lie (client coordinates), as their classes size them.
  const struct {
    const char* name;
    POINT inside;
    const char* window_class;
    RECT bounds;
  } kControls[] = {
      // GlowSize 10: the glow reaches Ceil(10/2)+1 = 6 pixels beyond the label.
      {"glowing label", {100, 26}, "Static", {10, 10, 222, 42}},
      {"index page", {140, 150}, "Static", {16, 48, 266, 248}},
      {"animation", {340, 78}, "SysAnimate32", {280, 48, 400, 108}},
      // On the glass band along the bottom: the 24-pixel picture and two pixels on every side.
      {"picture button", {30, 282}, "Button", {16, 268, 44, 296}},
      // Exactly the picture.
      {"picture", {68, 282}, "Static", {56, 270, 80, 294}},
      // Its own 30-pixel picture at 96 pixels per inch, two pixels on every side.
      {"back button", {167, 283}, "Button", {150, 266, 184, 300}},
      {"next button", {267, 282}, "Button", {230, 270, 305, 295}},
  };
  for (const auto& control : kControls) {
    SCOPED_TRACE(control.name);
    const PageChild child = ChildAt(page, control.inside.x, control.inside.y);
    ASSERT_NE(child.window, nullptr);
    EXPECT_STRCASEEQ(child.window_class.c_str(), control.window_class);
    EXPECT_EQ(child.bounds.left, control.bounds.left);
    EXPECT_EQ(child.bounds.top, control.bounds.top);
    EXPECT_EQ(child.bounds.right, control.bounds.right);
    EXPECT_EQ(child.bounds.bottom, control.bounds.bottom);
  }

  // The picture button shows its green picture two pixels in, on the glass band, which has the
  // colour of the active caption's gradient around it (visual styles on, composition off);
  // with the mouse over it, the picture brightened by 20 percent (it has no hot picture);
  // pressed, darkened by 20 percent.
  constexpr POINT kPictureCentre = {30, 282};
  const RgbaImage normal = CaptureWindow(page);
  EXPECT_EQ(PixelAt(normal, kPictureCentre.x, kPictureCentre.y), RGB(0, 160, 0));
  EXPECT_EQ(PixelAt(normal, 68, 282), RGB(0, 160, 0));
  const COLORREF glass = GetSysColor(COLOR_GRADIENTACTIVECAPTION);
  EXPECT_EQ(PixelAt(normal, 17, 269), glass);
  EXPECT_EQ(PixelAt(normal, 120, 300), glass);
  HWND picture_button = ChildAt(page, kPictureCentre.x, kPictureCentre.y).window;
  POINT on_screen = kPictureCentre;
  ClientToScreen(page, &on_screen);
  SetCursorPos(on_screen.x, on_screen.y);
  SendMessageA(picture_button, WM_MOUSEMOVE, 0, MAKELPARAM(14, 14));
  const RgbaImage hot = CaptureUntil(page, [&](const RgbaImage& image) {
    return PixelAt(image, kPictureCentre.x, kPictureCentre.y) == RGB(51, 179, 51);
  });
  SaveWindowScreenshot(page, "wizard_screenshots_e2e\\6_aero_hot.bmp");
  EXPECT_EQ(PixelAt(hot, kPictureCentre.x, kPictureCentre.y), RGB(51, 179, 51));
  SendMessageA(picture_button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(14, 14));
  const RgbaImage pressed = CaptureUntil(page, [&](const RgbaImage& image) {
    return PixelAt(image, kPictureCentre.x, kPictureCentre.y) == RGB(0, 128, 0);
  });
  SaveWindowScreenshot(page, "wizard_screenshots_e2e\\7_aero_pressed.bmp");
  EXPECT_EQ(PixelAt(pressed, kPictureCentre.x, kPictureCentre.y), RGB(0, 128, 0));
  // Released outside: no click, the page stays.
  SendMessageA(picture_button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 60));
  SendMessageA(picture_button, WM_LBUTTONUP, 0, MAKELPARAM(60, 60));
  EXPECT_TRUE(IsWindowVisible(page));

  // The index page's first line is a link: clicked, it reaches the page's link handler, which
  // leaves the local page to the viewer; the page it opens starts with a heading instead.
  const RECT first_line = {22, 54, 260, 72};
  EXPECT_TRUE(ShowsLinkText(normal, first_line));
  HWND viewer = ChildAt(page, 140, 150).window;
  SendMessageA(viewer, WM_LBUTTONUP, 0, MAKELPARAM(14, 14));
  const RgbaImage opened =
      CaptureUntil(page, [&](const RgbaImage& image) { return !ShowsLinkText(image, first_line); });
  SaveWindowScreenshot(page, "wizard_screenshots_e2e\\8_aero_link.bmp");
  EXPECT_FALSE(ShowsLinkText(opened, first_line));

  // An Aero button (Cancel: Wine's theme draws the hot look of a default button as its defaulted
  // one), drawn with the theme's push-button part: hot under the mouse, then pressed, each look
  // its own; released outside it does not click.
  constexpr RECT kCancelButton = {320, 270, 395, 295};
  HWND cancel = ChildAt(page, 357, 282).window;
  const std::vector<COLORREF> cancel_normal = PixelsIn(CaptureWindow(page), kCancelButton);
  on_screen = {357, 282};
  ClientToScreen(page, &on_screen);
  SetCursorPos(on_screen.x, on_screen.y);
  SendMessageA(cancel, WM_MOUSEMOVE, 0, MAKELPARAM(37, 12));
  const std::vector<COLORREF> cancel_hot = PixelsIn(
      CaptureUntil(
          page,
          [&](const RgbaImage& image) { return PixelsIn(image, kCancelButton) != cancel_normal; }),
      kCancelButton);
  EXPECT_NE(cancel_hot, cancel_normal);
  SendMessageA(cancel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(37, 12));
  const std::vector<COLORREF> cancel_pressed =
      PixelsIn(CaptureUntil(page,
                            [&](const RgbaImage& image) {
                              const std::vector<COLORREF> pixels = PixelsIn(image, kCancelButton);
                              return pixels != cancel_normal && pixels != cancel_hot;
                            }),
               kCancelButton);
  SaveWindowScreenshot(page, "wizard_screenshots_e2e\\9_aero_cancel_pressed.bmp");
  EXPECT_NE(cancel_pressed, cancel_normal);
  EXPECT_NE(cancel_pressed, cancel_hot);
  SendMessageA(cancel, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 200));
  SendMessageA(cancel, WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
  EXPECT_TRUE(IsWindowVisible(page));

  HWND finish =
      wizard::ClickAndWaitFor(GetProcessId(process), page, "&Next >", WizardPage("Finished"));
  ASSERT_NE(finish, nullptr);
  EXPECT_TRUE(wizard::ClickUntilExit(process, finish, "&Finish"));
  EXPECT_EQ(SetupFolder::Wait(process), 9u);
}

}  // namespace
}  // namespace qex::e2e
