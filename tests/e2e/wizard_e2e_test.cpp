// The demo setup's wizard shown by the real setup program and driven from here by clicks on its
// windows: welcome, licence (Next only after scrolling to the end), destination folder (Back
// once) and finish. Each page is saved as a bitmap in wizard_screenshots_e2e/.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "setup/dialogs/win32/window_screenshot.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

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

// The visible dialog with this caption, waiting up to 30 seconds for it.
HWND WaitForDialog(const std::string& caption) {
  for (int tries = 0; tries < 300; ++tries) {
    HWND dialog = FindWindowA("QexPoolTemplate", caption.c_str());
    if (dialog != nullptr && IsWindowVisible(dialog)) return dialog;
    Sleep(100);
  }
  return nullptr;
}

HWND Button(HWND dialog, const char* caption) {
  return FindWindowExA(dialog, nullptr, "BUTTON", caption);
}

void Click(HWND dialog, const char* caption) {
  PostMessageA(Button(dialog, caption), BM_CLICK, 0, 0);
}

TEST(WizardRunTest, ScriptedClicksThroughTheDemoWizard) {
  CreateDirectoryA("wizard_screenshots_e2e", nullptr);
  SetupFolder setup("e2e_wizard");
  setup.Pack(kWizard);
  setup.AddResource("wizard.res");
  void* process = setup.Start("", false);

  HWND welcome = WaitForDialog("Welcome - Kestrova Wizard");
  ASSERT_NE(welcome, nullptr);
  SaveWindowScreenshot(welcome, "wizard_screenshots_e2e\\1_welcome.bmp");
  Click(welcome, "&Next >");

  HWND licence = WaitForDialog("Licence Agreement - Kestrova Wizard");
  ASSERT_NE(licence, nullptr);
  SaveWindowScreenshot(licence, "wizard_screenshots_e2e\\2_licence.bmp");
  EXPECT_FALSE(IsWindowEnabled(Button(licence, "&Next >")));
  SendMessageA(FindWindowExA(licence, nullptr, "EDIT", nullptr), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_TRUE(IsWindowEnabled(Button(licence, "&Next >")));
  Click(licence, "&Next >");

  HWND destination = WaitForDialog("Destination Folder - Kestrova Wizard");
  ASSERT_NE(destination, nullptr);
  SaveWindowScreenshot(destination, "wizard_screenshots_e2e\\3_destination.bmp");
  Click(destination, "< &Back");
  licence = WaitForDialog("Licence Agreement - Kestrova Wizard");
  ASSERT_NE(licence, nullptr);
  // Read once, the licence keeps Next enabled.
  EXPECT_TRUE(IsWindowEnabled(Button(licence, "&Next >")));
  Click(licence, "&Next >");
  destination = WaitForDialog("Destination Folder - Kestrova Wizard");
  ASSERT_NE(destination, nullptr);
  Click(destination, "&Next >");

  HWND finish = WaitForDialog("Finished - Kestrova Wizard");
  ASSERT_NE(finish, nullptr);
  SaveWindowScreenshot(finish, "wizard_screenshots_e2e\\4_finish.bmp");
  Click(finish, "&Finish");
  EXPECT_EQ(SetupFolder::Wait(process), 9u);
}

}  // namespace
}  // namespace qex::e2e
