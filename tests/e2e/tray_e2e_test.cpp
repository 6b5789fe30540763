// Message boxes, the tray icon and its balloon, minimizing the wizard into the tray and a
// translated wizard, shown by the real setup program and answered from here.
#include <gtest/gtest.h>
#include <windows.h>
// clang-format off
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/testing/win32_test_support.h"
#include "setup/dialogs/host/win32/window_finder.h"
#include "setup/dialogs/host/win32/window_screenshot.h"
#include "tests/e2e/setup_folder.h"
#include "tests/e2e/wine_program_settings.h"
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

struct CaptionSearch {
  DWORD process;
  const char* window_class;
  std::string caption;
  HWND found;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<CaptionSearch*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char name[64] = {};
  char text[256] = {};
  GetClassNameA(window, name, sizeof name);
  GetWindowTextA(window, text, sizeof text);
  if (process != search.process || lstrcmpA(name, search.window_class) != 0 ||
      search.caption != text) {
    return TRUE;
  }
  search.found = window;
  return FALSE;
}

// The setup's window of the class and caption, shown or not, waiting up to 30 seconds.
HWND WaitForProcessWindow(DWORD setup, const char* window_class, const std::string& caption) {
  CaptionSearch search{setup, window_class, caption, nullptr};
  for (int poll = 0; poll < kTrayPolls; ++poll) {
    EnumWindows(&MatchCaption, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    Sleep(kTrayPollMs);
  }
  return nullptr;
}

BOOL CALLBACK MatchBalloon(HWND window, LPARAM data) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (lstrcmpiA(name, TOOLTIPS_CLASSA) != 0 || !IsWindowVisible(window) ||
      (GetWindowLongA(window, GWL_STYLE) & TTS_BALLOON) == 0) {
    return TRUE;
  }
  *reinterpret_cast<HWND*>(data) = window;
  return FALSE;
}

// The shell's balloon on screen (a tooltip window of the balloon style), waiting up to 30
// seconds.
HWND WaitForShellBalloon() {
  HWND balloon = nullptr;
  for (int poll = 0; poll < kTrayPolls; ++poll) {
    EnumWindows(&MatchBalloon, reinterpret_cast<LPARAM>(&balloon));
    if (balloon != nullptr) return balloon;
    Sleep(kTrayPollMs);
  }
  return nullptr;
}

// The shell places a balloon of the setup's tray icon wholly on the screen, pointing at the
// icon: its stem ends on the shell's notification area that holds the icon and owns the balloon.
void ExpectAtTheTrayIcon(HWND balloon, DWORD setup) {
  RECT bounds{};
  ASSERT_TRUE(GetWindowRect(balloon, &bounds));
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT on_screen{};
  IntersectRect(&on_screen, &bounds, &screen);
  EXPECT_TRUE(EqualRect(&on_screen, &bounds)) << "balloon " << bounds.left << "," << bounds.top
                                              << " " << bounds.right << "," << bounds.bottom;
  HWND area = GetWindow(balloon, GW_OWNER);
  ASSERT_NE(area, nullptr);
  DWORD shell = 0;
  GetWindowThreadProcessId(area, &shell);
  EXPECT_NE(shell, setup);
  EXPECT_TRUE(IsWindowVisible(area));
  RECT area_bounds{};
  ASSERT_TRUE(GetWindowRect(area, &area_bounds));
  InflateRect(&bounds, 1, 1);
  RECT common{};
  EXPECT_TRUE(IntersectRect(&common, &bounds, &area_bounds))
      << "balloon " << bounds.left << "," << bounds.top << " " << bounds.right << ","
      << bounds.bottom << ", notification area " << area_bounds.left << "," << area_bounds.top
      << " " << area_bounds.right << "," << area_bounds.bottom;
}

// The small (16 x 16) icon of a program file, 0xAARRGGBB row by row from the top.
constexpr int kSmallIcon = 16;
std::vector<uint32_t> SmallIconOf(const std::string& program) {
  HMODULE module = LoadLibraryExA(program.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return {};
  auto icon = static_cast<HICON>(
      LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, kSmallIcon, kSmallIcon, 0));
  std::vector<uint32_t> pixels = platform::IconPixels(icon);
  if (icon != nullptr) DestroyIcon(icon);
  FreeLibrary(module);
  return pixels;
}

// Whether the capture shows the small icon somewhere: nine in ten of its opaque pixels in their
// place (the balloon's stem may cross it).
bool ShowsIcon(const RgbaImage& image, const std::vector<uint32_t>& icon) {
  if (icon.size() != kSmallIcon * kSmallIcon) return false;
  const auto opaque =
      std::count_if(icon.begin(), icon.end(), [](uint32_t pixel) { return (pixel >> 24) == 255; });
  for (int top = 0; top + kSmallIcon <= image.Height; ++top) {
    for (int left = 0; left + kSmallIcon <= image.Width; ++left) {
      int matching = 0;
      for (int i = 0; i < kSmallIcon * kSmallIcon; ++i) {
        if ((icon[i] >> 24) != 255) continue;
        const size_t at =
            (static_cast<size_t>(top + i / kSmallIcon) * image.Width + left + i % kSmallIcon) * 4;
        if (image.Pixels[at] == ((icon[i] >> 16) & 255) &&
            image.Pixels[at + 1] == ((icon[i] >> 8) & 255) &&
            image.Pixels[at + 2] == (icon[i] & 255)) {
          ++matching;
        }
      }
      if (matching * 10 >= opaque * 9) return true;
    }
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

// The program name of the setup that Wine shows Windows NT 4.0, whose shell has no balloons.
constexpr char kOldSystemProgram[] = "old_shell_setup";

// A picture of the program's resources as its balloon shows it.
std::vector<COLORREF> ProgramPicture(const std::string& program, const char* name) {
  HMODULE module = LoadLibraryExA(program.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return {};
  std::vector<COLORREF> pixels = platform::BalloonPictureAsShown(module, name);
  FreeLibrary(module);
  return pixels;
}

// The 16 x 16 pixels of a capture from a point.
std::vector<COLORREF> CapturedPicture(const RgbaImage& image, int left, int top) {
  std::vector<COLORREF> pixels;
  for (int y = top; y < top + 16; ++y) {
    for (int x = left; x < left + 16; ++x) {
      if (x >= image.Width || y >= image.Height) return {};
      const uint8_t* pixel = &image.Pixels[(static_cast<size_t>(y) * image.Width + x) * 4];
      pixels.push_back(RGB(pixel[0], pixel[1], pixel[2]));
    }
  }
  return pixels;
}

// Where the shell has no balloons (Windows NT 4.0 here), "MessageBalloon" opens the program's
// own balloon window at the corner of the work area, with the information picture of the
// program's resources; the box that follows is answered, and its answer is the exit code.
TEST(TrayRunTest, OwnBalloonOnAnOldSystemAndTheBoxAnswerBecomesTheExitCode) {
  const WineProgramSettings windows_nt4(kOldSystemProgram, WineWindowsVersion("nt40"));
  SetupFolder setup("e2e_message_box", kOldSystemProgram);
  setup.Pack(Product("E2E Message") + R"(MessageBalloon
  |Setup is under way
  |$TITLE$ is being prepared.
  |0
  |30
MessageBox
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
  CreateDirectoryA("tray_screenshots_e2e", nullptr);
  HWND balloon = WaitForWindow(GetProcessId(process), "TSxBalloonForm", "");
  ASSERT_NE(balloon, nullptr);
  RECT bounds{};
  GetWindowRect(balloon, &bounds);
  RECT work_area{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work_area, 0);
  EXPECT_EQ(bounds.right, work_area.right);
  EXPECT_EQ(bounds.bottom, work_area.bottom);
  // The information picture at (10, 10).
  const std::vector<COLORREF> info =
      ProgramPicture(setup.path() + "\\" + kOldSystemProgram + ".exe", "IDB_BALLOON_INFO");
  ASSERT_EQ(info.size(), 256u);
  EXPECT_EQ(CapturedPicture(CaptureWindow(balloon), 10, 10), info);
  SaveWindowScreenshot(balloon, "tray_screenshots_e2e\\5_own_balloon.bmp");

  HWND box = WaitForWindow(GetProcessId(process), "#32770", "Question");
  ASSERT_NE(box, nullptr);
  SaveWindowScreenshot(box, "tray_screenshots_e2e\\1_message_box.bmp");
  // The box's "No" button (IDNO).
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, IDNO)));
  EXPECT_EQ(SetupFolder::Wait(process), 7u);
}

// The setup program carries an icon of its own, which its windows, tray icon and taskbar
// button show; a packed setup keeps it: the packer appends the script, and rebuilds the resource
// tree with what it held when it adds data resources.
TEST(TrayRunTest, TheSetupProgramCarriesItsOwnIconPackedOrNot) {
  SetupFolder bare("e2e_icon_bare");
  bare.Pack();
  const platform::FileIcons own = platform::IconsOfFile(bare.path() + "setup.exe");
  ASSERT_GE(own.count, 1u);
  ASSERT_FALSE(own.first.empty());
  EXPECT_NE(own.first, platform::SystemApplicationIconPixels());
  SetupFolder packed("e2e_icon_packed");
  packed.Pack(Product("E2E Icon"));
  SetupFolder with_resources("e2e_icon_resources");
  with_resources.Pack(Product("E2E Icon"), {{"MGAC", "data"}});
  for (const SetupFolder* setup : {&packed, &with_resources}) {
    const platform::FileIcons icons = platform::IconsOfFile(setup->path() + "setup.exe");
    EXPECT_EQ(icons.count, own.count) << setup->path();
    EXPECT_EQ(icons.first, own.first) << setup->path();
  }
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
  HWND balloon = WaitForShellBalloon();
  ASSERT_NE(balloon, nullptr);
  ExpectAtTheTrayIcon(balloon, setup_id);
  SaveScreen("tray_screenshots_e2e\\2_balloon.bmp");
  // The notification area shows the setup's own icon.
  const std::vector<uint32_t> icon = SmallIconOf(setup.path() + "setup.exe");
  ASSERT_FALSE(icon.empty());
  EXPECT_TRUE(ShowsIcon(CaptureWindow(GetWindow(balloon, GW_OWNER)), icon));
  // The wizard waits in the tray: its page, prepared for the display, is not shown until the
  // icon is clicked.
  HWND prepared =
      WaitForProcessWindow(setup_id, "QexPoolTemplate", WizardPage("Welcome to E2E Tray"));
  ASSERT_NE(prepared, nullptr);
  EXPECT_FALSE(IsWindowVisible(prepared));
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
