// Components defined by a packed setup, shown in its wizard page's feature tree and changed there
// by the keys a user presses (the install-state menu opened with the context-menu key); the
// choice is read back by the script, saved to a selections file and restored from it by a
// second run. The page is saved before and after the change in component_screenshots_e2e/.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "setup/dialogs/host/win32/window_screenshot.h"
#include "tests/e2e/setup_folder.h"
#include "tools/wizard_driver/wizard_clicks.h"

namespace qex::e2e {
namespace {

constexpr int kComponentPollMs = 100;
constexpr int kComponentPolls = 300;

constexpr char kProduct[] = R"([product]
code = {44444444-2222-3333-4444-555555555555}
title = E2E Components
package code = {DDDDDDDD-2222-3333-4444-555555555555}
version = 1.0
language = English

[statements]
Define Component
  |Program
  |TRUE
  |The program
Define Component
  |Extras
  |FALSE
  |Samples
)";

// The first run shows the tree, then writes what the components' states are and saves them.
constexpr char kChoose[] = R"(Display Dialog
  |features
  |
  |TRUE
  |
Get Component State
  |Program
  |P
Get Component State
  |Extras
  |E
Write to Text File
  |$EXEDIR$states.txt
  |chosen=$P$ $E$
  |FALSE
Save Feature Selections
  |$EXEDIR$choices.dat
Terminate with Exit Code
  |5
)";

// The second run reads Extras before and after loading the saved choice.
constexpr char kRestore[] = R"(Get Component State
  |Extras
  |BEFORE
Load Feature Selections
  |$EXEDIR$choices.dat
Get Component State
  |Program
  |P
Get Component State
  |Extras
  |E
Write to Text File
  |$EXEDIR$states.txt
  |restored=$BEFORE$ $P$ $E$
  |FALSE
Terminate with Exit Code
  |6
)";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PressKey(HWND window, WPARAM key) {
  PostMessageA(window, WM_KEYDOWN, key, 0);
  PostMessageA(window, WM_KEYUP, key, 0);
}

// The setup's open pop-up menu, waiting up to 30 seconds for it.
HWND WaitForMenu(DWORD setup) {
  for (int poll = 0; poll < kComponentPolls; ++poll) {
    for (HWND menu = FindWindowExA(nullptr, nullptr, "#32768", nullptr); menu != nullptr;
         menu = FindWindowExA(nullptr, menu, "#32768", nullptr)) {
      DWORD process = 0;
      GetWindowThreadProcessId(menu, &process);
      if (process == setup && IsWindowVisible(menu)) return menu;
    }
    Sleep(kComponentPollMs);
  }
  return nullptr;
}

// Waits up to 30 seconds for the menu to close; false when it stays open.
bool WaitUntilClosed(HWND menu) {
  for (int poll = 0; poll < kComponentPolls; ++poll) {
    if (!IsWindow(menu) || !IsWindowVisible(menu)) return true;
    Sleep(kComponentPollMs);
  }
  return false;
}

TEST(ComponentRunTest, TreeChoiceIsReadSavedAndRestored) {
  SetupFolder setup("e2e_components");
  setup.Pack(std::string(kProduct) + kChoose);
  setup.AddResource("features.res");
  HANDLE process = setup.Start("", false);
  wizard::ProcessGuard guard(process);
  const DWORD setup_id = GetProcessId(process);
  HWND page = wizard::WaitForPage(setup_id, "Features of E2E Components - Kestrova Wizard");
  ASSERT_NE(page, nullptr);
  HWND tree = FindWindowExA(page, nullptr, "SysTreeView32", nullptr);
  ASSERT_NE(tree, nullptr);
  CreateDirectoryA("component_screenshots_e2e", nullptr);
  SaveWindowScreenshot(page, "component_screenshots_e2e\\1_defined.bmp");

  // Down to Extras, then the context-menu key opens the install-state menu, whose first entry
  // installs it.
  PressKey(tree, VK_HOME);
  PressKey(tree, VK_DOWN);
  PressKey(tree, VK_APPS);
  HWND menu = WaitForMenu(setup_id);
  ASSERT_NE(menu, nullptr);
  PressKey(menu, VK_DOWN);
  PressKey(menu, VK_RETURN);
  // The choice is applied once the menu is gone, before the setup takes its next message.
  ASSERT_TRUE(WaitUntilClosed(menu));
  ASSERT_NE(SendMessageTimeoutA(page, WM_NULL, 0, 0, SMTO_NORMAL,
                                kComponentPollMs * kComponentPolls, nullptr),
            0);
  SaveWindowScreenshot(page, "component_screenshots_e2e\\2_extras_chosen.bmp");
  EXPECT_TRUE(wizard::ClickUntilExit(process, page, "&Next >"));
  EXPECT_EQ(SetupFolder::Wait(process), 5u);
  EXPECT_EQ(ReadFile(setup.path() + "states.txt"), "chosen=TRUE TRUE\r\n");

  DeleteFileA((setup.path() + "states.txt").c_str());
  setup.Pack(std::string(kProduct) + kRestore);
  EXPECT_EQ(setup.Run(), 6u);
  EXPECT_EQ(ReadFile(setup.path() + "states.txt"), "restored=FALSE TRUE TRUE\r\n");
}

}  // namespace
}  // namespace qex::e2e
