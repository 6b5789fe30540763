// A wizard page shows the progress that the test plug-in reports while it works, and a cancel
// click during a long plug-in call ends the call and the run.
#include <gtest/gtest.h>
#include <windows.h>
// The common controls' declarations need windows.h first.
#include <commctrl.h>

#include <string>

#include "setup/dialogs/host/win32/window_finder.h"
#include "setup/dialogs/host/win32/window_screenshot.h"
#include "tests/e2e/setup_folder.h"
#include "tools/wizard_driver/wizard_clicks.h"

namespace qex::e2e {
namespace {

constexpr int kPluginPollMs = 50;
constexpr int kPluginPolls = 600;
constexpr char kPage[] = "Installing E2E Progress - Kestrova Wizard";
constexpr char kWizardTitle[] = "E2E Progress - Kestrova Wizard";

// The progress page shown modelessly, then the plug-in's work; the exit code tells how the
// call ended: 5 done, 12 aborted by the cancel (the run goes on after a cancel).
std::string ProgressSource(int work_ms) {
  return R"([product]
code = {44444444-2222-3333-4444-555555555555}
title = E2E Progress
package code = {DDDDDDDD-2222-3333-4444-777777777777}
version = 1.0
language = English

[plug-ins]
Greet

[statements]
Set Variable
  |ABORTONERROR
  |FALSE
Display Dialog
  |progress
  |
  |
  |
Greet
  |work=)" +
         std::to_string(work_ms) + R"(
  |C:\design\plugins\sample.dll
If
  |ABORTEDONERROR
  |0
  |TRUE
  |
Terminate with Exit Code
  |12
End
Terminate with Exit Code
  |5
)";
}

HWND ProgressBar(HWND page) { return FindWindowExA(page, nullptr, PROGRESS_CLASSA, nullptr); }

int Position(HWND bar) { return static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0)); }

// Waits until the bar stands at `least` or beyond; its position then, or -1.
int WaitForPosition(HWND bar, int least) {
  for (int poll = 0; poll < kPluginPolls; ++poll) {
    const int position = Position(bar);
    if (position >= least) return position;
    Sleep(kPluginPollMs);
  }
  return -1;
}

HWND WaitForBox(DWORD setup, const char* caption) {
  for (int poll = 0; poll < kPluginPolls; ++poll) {
    if (HWND box = FindVisibleProcessWindow(setup, "#32770", caption)) return box;
    Sleep(kPluginPollMs);
  }
  return nullptr;
}

void Press(HWND box, int button) {
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

TEST(PlugInProgressTest, PageProgressBarMovesWhileThePlugInReports) {
  CreateDirectoryA("progress_screenshots_e2e", nullptr);
  SetupFolder setup("e2e_plugin_progress");
  setup.Pack(ProgressSource(8000));
  setup.AddResource("plugin.res");
  HANDLE process = setup.Start("", false);
  wizard::ProcessGuard guard(process);
  HWND page = wizard::WaitForPage(GetProcessId(process), kPage);
  ASSERT_NE(page, nullptr);
  HWND bar = ProgressBar(page);
  ASSERT_NE(bar, nullptr);
  const int first = WaitForPosition(bar, 1);
  ASSERT_GT(first, 0);
  SaveWindowScreenshot(page, "progress_screenshots_e2e\\1_early.bmp");
  const int second = WaitForPosition(bar, first + 30);
  ASSERT_GT(second, first);
  SaveWindowScreenshot(page, "progress_screenshots_e2e\\2_later.bmp");
  EXPECT_EQ(SetupFolder::Wait(process), 5u);
}

TEST(PlugInProgressTest, CancelDuringALongCallEndsTheCallAndTheRun) {
  SetupFolder setup("e2e_plugin_cancel");
  setup.Pack(ProgressSource(120000));
  setup.AddResource("plugin.res");
  HANDLE process = setup.Start("", false);
  wizard::ProcessGuard guard(process);
  const DWORD setup_id = GetProcessId(process);
  HWND page = wizard::WaitForPage(setup_id, kPage);
  ASSERT_NE(page, nullptr);
  ASSERT_GT(WaitForPosition(ProgressBar(page), 1), 0);
  PostMessageA(wizard::PageButton(page, "Cancel"), BM_CLICK, 0, 0);
  HWND question = WaitForBox(setup_id, kWizardTitle);
  ASSERT_NE(question, nullptr);
  Press(question, IDYES);
  // The plug-in stops at its next report; the run tells the user and goes on aborted.
  HWND cancelled = nullptr;
  for (int poll = 0; poll < kPluginPolls && cancelled == nullptr; ++poll) {
    HWND box = FindVisibleProcessWindow(setup_id, "#32770", kWizardTitle);
    if (box != nullptr && box != question) cancelled = box;
    Sleep(kPluginPollMs);
  }
  ASSERT_NE(cancelled, nullptr);
  char text[256] = {};
  GetDlgItemTextA(cancelled, 0xFFFF, text, sizeof text);
  EXPECT_STREQ(text, "Setup cancelled");
  Press(cancelled, IDOK);
  // Nothing is left running: the process ends well before the plug-in's two minutes.
  EXPECT_EQ(WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
  EXPECT_EQ(SetupFolder::Wait(process), 12u);
}

}  // namespace
}  // namespace qex::e2e
