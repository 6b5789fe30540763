#include "setup/qexstub/win32/win32_startup_ui.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/win32/win32_test_support.h"
#include "setup/engine/startup_form_placement.h"

namespace qex {
namespace {

// A 24-bit bitmap file of the given size, all black.
void WriteBitmap(const std::string& path, int width, int height) {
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
  file.bfSize = file.bfOffBits + row * height;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out << std::string(static_cast<size_t>(row * height), '\0');
}

ScreenRect Place(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return ScreenRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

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
      EXPECT_EQ(form,
                PlaceProgressForm(splash, form.width, form.height, screen_width, screen_height));
    } else {
      EXPECT_EQ(ui.splash(), nullptr);
      EXPECT_EQ(form, CentreOnScreen(form.width, form.height, screen_width, screen_height));
    }
    ui.SetStartupProgress(2, 1);
    ui.StepStartupProgress();
    ui.CloseStartupForms();
    EXPECT_EQ(ui.progress_form(), nullptr);
  }
}

}  // namespace
}  // namespace qex
