// The demo setup's wizard shown by the real setup program and driven from here by clicks on its
// windows: welcome, licence (Next only after scrolling to the end), destination folder (Back
// once) and finish. Each page is saved as a bitmap in wizard_screenshots_e2e/.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "setup/dialogs/win32/window_screenshot.h"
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

}  // namespace
}  // namespace qex::e2e
