// Message boxes, the tray icon and its balloon, minimizing the wizard into the tray and a
// translated wizard, shown by the real setup program and answered from here.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "setup/dialogs/win32/window_finder.h"
#include "setup/dialogs/win32/window_screenshot.h"
#include "tests/e2e/setup_folder.h"
#include "tools/wizard_driver/wizard_clicks.h"

namespace qex::e2e {
namespace {

constexpr int kTrayPollMs = 100;
constexpr int kTrayPolls = 300;

std::string Product(const char* title, const char* language = "English") {
  return std::string("[product]\ncode = {33333333-2222-3333-4444-555555555555}\ntitle = ") + title +
         "\npackage code = {CCCCCCCC-2222-3333-4444-555555555555}\nversion = 1.0\nlanguage = " +
         language + "\n\n[statements]\n";
}

// The setup's visible window of the class and caption, waiting up to 30 seconds.
HWND WaitForWindow(DWORD setup, const char* window_class, const char* caption) {
  for (int poll = 0; poll < kTrayPolls; ++poll) {
    if (HWND window = FindVisibleProcessWindow(setup, window_class, caption)) return window;
    Sleep(kTrayPollMs);
  }
  return nullptr;
}

struct WindowSearch {
  DWORD process;
  const wchar_t* window_class;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<WindowSearch*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (process != search.process || lstrcmpW(name, search.window_class) != 0) return TRUE;
  search.found = window;
  return FALSE;
}

// The setup's window of the class, shown or not.
HWND FindProcessWindow(DWORD setup, const wchar_t* window_class) {
  WindowSearch search{setup, window_class, nullptr};
  EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Waits until the window is hidden (true) or 30 seconds have passed.
bool WaitHidden(HWND window) {
  for (int poll = 0; poll < kTrayPolls; ++poll) {
    if (!IsWindowVisible(window)) return true;
    Sleep(kTrayPollMs);
  }
  return false;
}

// The user clicks the setup's tray icon: the shell sends the icon's callback message.
void ClickTrayIcon(DWORD setup) {
  HWND tray = nullptr;
  for (int poll = 0; poll < kTrayPolls && tray == nullptr; ++poll) {
    tray = FindProcessWindow(setup, L"QexTrayIconWindow");
    if (tray == nullptr) Sleep(kTrayPollMs);
  }
  ASSERT_NE(tray, nullptr);
  PostMessageW(tray, WM_APP + 0x51, 1, WM_LBUTTONUP);
}

// The whole screen as the user sees it, saved as a bitmap.
void SaveScreen(const std::string& file) { SaveWindowScreenshot(GetDesktopWindow(), file); }

TEST(TrayRunTest, MessageBoxAnswerBecomesTheExitCode) {
  SetupFolder setup("e2e_message_box");
  setup.Pack(Product("E2E Message") + R"(MessageBox
  |Question
  |Go on with $TITLE$?
  |1
  |4
  |ANSWER
If
  |ANSWER
  |0
  |NO
  |
Terminate with Exit Code
  |7
End
Terminate with Exit Code
  |6
)");
  setup.AddResource("good.res");
  HANDLE process = setup.Start("", false);
  wizard::ProcessGuard guard(process);
  HWND box = WaitForWindow(GetProcessId(process), "#32770", "Question");
  ASSERT_NE(box, nullptr);
  CreateDirectoryA("tray_screenshots_e2e", nullptr);
  SaveWindowScreenshot(box, "tray_screenshots_e2e\\1_message_box.bmp");
  // The box's "No" button (IDNO).
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, IDNO)));
  EXPECT_EQ(SetupFolder::Wait(process), 7u);
}

TEST(TrayRunTest, SilentRunShowsNoBoxAndNeverWaits) {
  SetupFolder setup("e2e_message_box_silent");
  setup.Pack(Product("E2E Silent") + R"(Set Variable
  |ANSWER
  |untouched
MessageBox
  |Question
  |Go on?
  |1
  |4
  |ANSWER
MessageBalloon
  |Balloon
  |Text
  |0
  |30
System Tray
  |TRUE
  |TRUE
  |
  |
If
  |ANSWER
  |0
  |untouched
  |
Terminate with Exit Code
  |4
End
)");
  setup.AddResource("good.res");
  EXPECT_EQ(setup.Run(), 4u);
}

TEST(TrayRunTest, MinimizedWizardComesBackFromTheTray) {
  SetupFolder setup("e2e_tray_minimize");
  setup.Pack(Product("E2E Tray") + R"(MessageBalloon
  |Setup is ready
  |$TITLE$ waits in the notification area.
  |0
  |10
System Tray
  |TRUE
  |
  |
  |
Display Dialog
  |welcome
  |
  |TRUE
  |
Terminate with Exit Code
  |9
)");
  setup.AddResource("good.res");
  HANDLE process = setup.Start("", false);
  wizard::ProcessGuard guard(process);
  const DWORD setup_id = GetProcessId(process);
  CreateDirectoryA("tray_screenshots_e2e", nullptr);
  // The wizard waits in the tray: its page is not shown until the icon is clicked.
  Sleep(2000);
  SaveScreen("tray_screenshots_e2e\\2_balloon.bmp");
  EXPECT_EQ(wizard::VisiblePage(setup_id, WizardPage("Welcome to E2E Tray")), nullptr);
  ClickTrayIcon(setup_id);
  HWND page = wizard::WaitForPage(setup_id, WizardPage("Welcome to E2E Tray"));
  ASSERT_NE(page, nullptr);
  SaveWindowScreenshot(page, "tray_screenshots_e2e\\3_restored.bmp");
  EXPECT_TRUE(wizard::ClickUntilExit(process, page, "&Next >"));
  EXPECT_EQ(SetupFolder::Wait(process), 9u);
}

TEST(TrayRunTest, UserMinimizesIntoTheTrayAndACloseRequestRestores) {
  SetupFolder setup("e2e_tray_user");
  setup.Pack(Product("E2E Tray User") + R"(System Tray
  |
  |TRUE
  |
  |
Display Dialog
  |welcome
  |
  |TRUE
  |
Terminate with Exit Code
  |8
)");
  setup.AddResource("good.res");
  HANDLE process = setup.Start("", false);
  wizard::ProcessGuard guard(process);
  const DWORD setup_id = GetProcessId(process);
  HWND page = wizard::WaitForPage(setup_id, WizardPage("Welcome to E2E Tray User"));
  ASSERT_NE(page, nullptr);
  PostMessageA(page, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(WaitHidden(page));
  PostMessageA(page, WM_CLOSE, 0, 0);
  EXPECT_EQ(wizard::WaitForPage(setup_id, WizardPage("Welcome to E2E Tray User")), page);
  EXPECT_TRUE(wizard::ClickUntilExit(process, page, "&Next >"));
  EXPECT_EQ(SetupFolder::Wait(process), 8u);
}

TEST(TrayRunTest, TranslatedRunShowsTheDialogInGerman) {
  SetupFolder setup("e2e_translated");
  setup.Pack(Product("E2E Translated", "German") + R"(Display Dialog
  |welcome
  |
  |TRUE
  |
Terminate with Exit Code
  |3
)");
  setup.AddResource("translated.res");
  HANDLE process = setup.Start("", false);
  wizard::ProcessGuard guard(process);
  HWND page = wizard::WaitForPage(GetProcessId(process), WizardPage("Welcome to E2E Translated"));
  ASSERT_NE(page, nullptr);
  CreateDirectoryA("tray_screenshots_e2e", nullptr);
  SaveWindowScreenshot(page, "tray_screenshots_e2e\\4_translated.bmp");
  char intro[256] = {};
  GetWindowTextA(FindWindowExA(page, nullptr, "STATIC", nullptr), intro, sizeof intro);
  EXPECT_STREQ(intro, "Dieser Assistent installiert E2E Translated.");
  ASSERT_NE(wizard::PageButton(page, "&Weiter >"), nullptr);
  EXPECT_TRUE(wizard::ClickUntilExit(process, page, "&Weiter >"));
  EXPECT_EQ(SetupFolder::Wait(process), 3u);
}

}  // namespace
}  // namespace qex::e2e
