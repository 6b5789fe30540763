// The demo's browsing and registration pages shown by the real setup program and used from here
// by clicks and keys on their windows: the shell tree, list and combo and the folder, drive,
// filter and file lists move up and down the folders of the setup's data folder and pick a file
// and a folder; the masked serial number takes keys, and keeps its mask against the clipboard
// and text set from outside; a press on the registration page's glass
// moves the window. The handlers' variables are read back from the setup's results file, and
// each page is saved as a bitmap in wizard_screenshots_e2e/.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "setup/dialogs/host/win32/window_screenshot.h"
#include "tests/e2e/native_setup.h"
#include "tests/e2e/remote_controls.h"
#include "tests/e2e/script_results.h"
#include "tests/e2e/setup_folder.h"
#include "tools/wizard_driver/wizard_clicks.h"

namespace qex::e2e {
namespace {

std::string BrowsingSource() {
  return R"([product]
code = {44444444-2222-3333-4444-555555555555}
title = Demo Product
package code = {DDDDDDDD-2222-3333-4444-555555555555}
version = 1.0
language = English

[statements]
)" + Statement("Set Variable", {"SHELLPATH", "$EXEDIR$data"}) +
         Statement("Set Variable", {"TARGETDIR", "$EXEDIR$data\\New App"}) + "Wizard Loop\n" +
         Statement("Display Dialog", {"browse", "", "", ""}) +
         Statement("Display Dialog", {"serial", "", "", ""}) + "End\n" +
         WriteResults({"SHELLPATH", "DATADRIVE", "DATAFOLDER", "DATAFILE", "DATAFILENAME",
                       "TARGETDIR", "SERIAL"}) +
         Statement("Terminate with Exit Code", {"9"});
}

POINT Centre(const RECT& bounds) {
  return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

// A click (with `twice` a double click) at a point of the control's client area, as the mouse
// sends it.
void Click(HWND control, POINT at, bool twice = false) {
  const LPARAM where = MAKELPARAM(at.x, at.y);
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, where);
  PostMessageA(control, WM_LBUTTONUP, 0, where);
  if (twice) {
    PostMessageA(control, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
    PostMessageA(control, WM_LBUTTONUP, 0, where);
  }
}

// A key pressed and released on the control, through the setup's message loop.
void Key(HWND control, WPARAM key) {
  PostMessageA(control, WM_KEYDOWN, key, 1);
  PostMessageA(control, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
}

// Characters typed into the control: each character, then its key going up.
void Type(HWND control, const std::string& text) {
  for (char c : text) {
    PostMessageA(control, WM_CHAR, static_cast<unsigned char>(c), 1);
    PostMessageA(control, WM_KEYUP, VkKeyScanA(c) & 0xFF, static_cast<LPARAM>(0xC0000001));
  }
}

// The display's mouse moved to a point of the screen, or its left button pressed or released.
void MoveMouse(POINT to) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(to.x, 65536, GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = MulDiv(to.y, 65536, GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

void PressLeftButton(bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInput(1, &input, sizeof input);
}

RECT ListBoxItemRect(HWND list, int item) {
  RECT bounds{};
  SendMessageA(list, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&bounds));
  return bounds;
}

int IndexOf(const std::vector<std::string>& texts, const std::string& start) {
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].starts_with(start)) return static_cast<int>(i);
  }
  return -1;
}

bool EndsWithInAnyCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.c_str() + text.size() - end.size(),
                        -1, end.c_str(), -1) == CSTR_EQUAL;
}

HWND FocusOf(HWND page) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(page, nullptr), &info);
  return info.hwndFocus;
}

TEST(BrowsingRunTest, BrowsingAndRegistrationPagesTakeClicksAndKeys) {
  CreateDirectoryA("wizard_screenshots_e2e", nullptr);
  SetupFolder setup("e2e_browsing");
  const std::string data = setup.path() + "data\\";
  for (const std::string& folder : {data, data + "a", data + "a\\deep", data + "b"}) {
    CreateDirectoryA(folder.c_str(), nullptr);
  }
  for (const std::string& file : {data + "notes.txt", data + "list.log", data + "a\\inner.txt"}) {
    WriteFile(file, "data\r\n");
  }
  const std::string holder = setup.path().substr(0, setup.path().size() - 1);
  const std::string setup_folder_name = holder.substr(holder.find_last_of('\\') + 1);
  setup.Pack(BrowsingSource());
  setup.AddResource("wizard.res");
  HANDLE process = setup.Start("", false);
  wizard::ProcessGuard guard(process);
  const DWORD setup_id = GetProcessId(process);
  HWND page = wizard::WaitForPage(setup_id, WizardPage("Browsing Controls"));
  ASSERT_NE(page, nullptr);
  HWND shell_combo = ChildAt(page, 150, 46).window;
  HWND tree = ChildAt(page, 150, 130).window;
  HWND list = ChildAt(page, 150, 270).window;
  HWND drives = ChildAt(page, 440, 46).window;
  HWND folders = ChildAt(page, 440, 110).window;
  HWND filter = ChildAt(page, 440, 208).window;
  HWND files = ChildAt(page, 440, 260).window;
  HWND file_name = ChildAt(page, 440, 319).window;
  HWND target = ChildAt(page, 300, 351).window;

  // The shell controls start in the data folder the script names; the list holds its folders
  // first.
  ASSERT_TRUE(WaitUntil([&] { return SelectedTreeText(tree) == "data"; }))
      << SelectedTreeText(tree);
  std::vector<std::string> items = ListViewTexts(list);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0], "a");
  EXPECT_EQ(items[1], "b");
  SaveWindowScreenshot(page, "wizard_screenshots_e2e\\10_browse.bmp");

  // Down the tree by keys (open the folder, then its first one), and up again; the list follows
  // the tree through their variable.
  Key(tree, VK_RIGHT);
  Key(tree, VK_DOWN);
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<std::string> now = ListViewTexts(list);
    return SelectedTreeText(tree) == "a" && now.size() == 2 && now[0] == "deep";
  })) << SelectedTreeText(tree);
  Key(tree, VK_LEFT);
  EXPECT_TRUE(WaitUntil(
      [&] { return SelectedTreeText(tree) == "data" && ListViewTexts(list).size() == 4; }));
  // Down the list by a double click on a folder, up by Backspace; the tree follows.
  Click(list, Centre(ListViewItemRect(list, 1)), true);
  EXPECT_TRUE(WaitUntil([&] { return SelectedTreeText(tree) == "b"; }));
  EXPECT_TRUE(ListViewTexts(list).empty());
  Key(list, VK_BACK);
  EXPECT_TRUE(WaitUntil([&] { return SelectedTreeText(tree) == "data"; }));
  // Up by the combo: the line above the data folder's holds it.
  EXPECT_EQ(ComboBoxTexts(shell_combo)[SendMessageA(shell_combo, CB_GETCURSEL, 0, 0)], "data");
  Key(shell_combo, VK_UP);
  EXPECT_TRUE(WaitUntil([&] { return SelectedTreeText(tree) == setup_folder_name; }))
      << SelectedTreeText(tree) << " for " << setup_folder_name;
  // Down the list by keys: the data folder selected, then Enter.
  ASSERT_TRUE(WaitUntil([&] { return IndexOf(ListViewTexts(list), "data") >= 0; }));
  Click(list, Centre(ListViewItemRect(list, IndexOf(ListViewTexts(list), "data"))));
  Key(list, VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return SelectedTreeText(tree) == "data"; }));
  // A file picked in the list.
  ASSERT_TRUE(WaitUntil([&] { return ListViewTexts(list).size() == 4; }));
  const int notes = IndexOf(ListViewTexts(list), "notes");
  Click(list, Centre(ListViewItemRect(list, notes)));
  EXPECT_TRUE(
      WaitUntil([&] { return SendMessageA(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED) == notes; }));

  // The folder list starts at the existing part of the target, the file list shows the text
  // files of that folder (the filter's first choice).
  std::vector<std::string> lines = ListBoxTexts(folders);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"data", "a", "b"}));
  EXPECT_EQ(SendMessageA(folders, LB_GETCURSEL, 0, 0), static_cast<LRESULT>(lines.size() - 3));
  EXPECT_EQ(ListBoxTexts(files), std::vector<std::string>{"notes.txt"});
  // Down by a double click; the folder edit (Tag 1) keeps the part of the target to be made.
  Click(folders, Centre(ListBoxItemRect(folders, static_cast<int>(lines.size()) - 2)), true);
  EXPECT_TRUE(
      WaitUntil([&] { return ListBoxTexts(files) == std::vector<std::string>{"inner.txt"}; }));
  EXPECT_TRUE(EndsWithInAnyCase(ControlText(target), "\\data\\a\\New App")) << ControlText(target);
  // Up by keys: the line above, then Enter.
  Key(folders, VK_UP);
  Key(folders, VK_RETURN);
  EXPECT_TRUE(
      WaitUntil([&] { return ListBoxTexts(files) == std::vector<std::string>{"notes.txt"}; }));
  EXPECT_TRUE(EndsWithInAnyCase(ControlText(target), "\\data\\New App")) << ControlText(target);
  // The next filter by its key, and the log file picked by a click.
  Key(filter, VK_DOWN);
  EXPECT_TRUE(
      WaitUntil([&] { return ListBoxTexts(files) == std::vector<std::string>{"list.log"}; }));
  Click(files, Centre(ListBoxItemRect(files, 0)));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(file_name) == "list.log"; }))
      << ControlText(file_name);
  // Another drive by its letter: the folder list goes to its root.
  PostMessageA(drives, WM_CHAR, 'z', 1);
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<std::string> now = ListBoxTexts(folders);
    return !now.empty() && now.front() == "Z:\\";
  }));
  EXPECT_EQ(ControlText(target), "Z:\\New App");
  SaveWindowScreenshot(page, "wizard_screenshots_e2e\\11_browse_used.bmp");

  HWND registration =
      wizard::ClickAndWaitFor(setup_id, page, "&Next >", WizardPage("Registration"));
  ASSERT_NE(registration, nullptr);
  SaveWindowScreenshot(registration, "wizard_screenshots_e2e\\12_registration.bmp");

  // A press on the heading, which lies on the glass band, moves the window with the mouse. The
  // mouse is the display's own (the move follows the button's state), so the page is put above
  // the windows of other tests first.
  HWND heading = ChildAt(registration, 100, 26).window;
  SetWindowPos(registration, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RECT before{};
  GetWindowRect(registration, &before);
  POINT press{40, 10};
  ClientToScreen(heading, &press);
  const POINT release{press.x + 60, press.y + 40};
  POINT pressed_at{};
  POINT released_at{};
  // The system's move starts on the setup's thread when it handles the press, and it reads the
  // button's state then: the mouse moves on only once the move is under way.
  const DWORD setup_thread = GetWindowThreadProcessId(registration, nullptr);
  const auto moving = [setup_thread] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(setup_thread, &info) && (info.flags & GUI_INMOVESIZE) != 0;
  };
  // The pointer's place read back may differ from the one asked for by the rounding of the
  // input's scale; the button is released whatever happens, for the tests that follow.
  const auto cursor_near = [](POINT target, POINT& at) {
    return GetCursorPos(&at) && std::abs(at.x - target.x) <= 1 && std::abs(at.y - target.y) <= 1;
  };
  MoveMouse(press);
  EXPECT_TRUE(WaitUntil([&] { return cursor_near(press, pressed_at); }));
  PressLeftButton(true);
  EXPECT_TRUE(WaitUntil(moving));
  MoveMouse(release);
  EXPECT_TRUE(WaitUntil([&] { return cursor_near(release, released_at); }));
  PressLeftButton(false);
  EXPECT_TRUE(WaitUntil([&] { return !moving(); }));
  RECT after{};
  EXPECT_TRUE(WaitUntil([&] {
    GetWindowRect(registration, &after);
    return after.left != before.left;
  }));
  EXPECT_EQ(after.left - before.left, released_at.x - pressed_at.x);
  EXPECT_EQ(after.top - before.top, released_at.y - pressed_at.y);
  EXPECT_GT(released_at.x - pressed_at.x, 50);
  SetWindowPos(registration, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // The serial number: a click puts the caret on its first position; keys fill the positions,
  // the caret passing the literals; a key that fits no position changes nothing; after the last
  // position the focus moves on to the owner's name.
  HWND serial = ChildAt(registration, 100, 104).window;
  HWND owner = ChildAt(registration, 100, 164).window;
  Click(serial, {3, 10});
  Type(serial, "abcd");
  EXPECT_TRUE(WaitUntil([&] { return ControlText(serial) == "ABCD-____-____"; }))
      << ControlText(serial);
  EXPECT_EQ(SendMessageA(serial, EM_GETSEL, 0, 0), MAKELONG(5, 6));
  Type(serial, "!efgh-1234");
  EXPECT_TRUE(WaitUntil([&] { return ControlText(serial) == "ABCD-EFGH-1234"; }))
      << ControlText(serial);
  EXPECT_TRUE(WaitUntil([&] { return FocusOf(registration) == owner; }));
  SaveWindowScreenshot(registration, "wizard_screenshots_e2e\\13_registration_typed.bmp");

  EXPECT_TRUE(wizard::ClickUntilExit(process, registration, "&Next >"));
  EXPECT_EQ(SetupFolder::Wait(process), 9u);
  // The values the handlers stored: the file picked in the shell list, the drive and folder of
  // the folder list, the file picked in the file list (its edit then showing the mask of the
  // folder it left), the target made of the folder chosen, and the serial number with its
  // literals.
  EXPECT_TRUE(EndsWithInAnyCase(Result(setup, "SHELLPATH"), "\\data\\notes.txt"))
      << Result(setup, "SHELLPATH");
  EXPECT_EQ(Result(setup, "DATADRIVE"), "z:\\");
  EXPECT_EQ(Result(setup, "DATAFOLDER"), "Z:\\");
  EXPECT_TRUE(EndsWithInAnyCase(Result(setup, "DATAFILE"), "\\data\\list.log"))
      << Result(setup, "DATAFILE");
  EXPECT_EQ(Result(setup, "DATAFILENAME"), "*.log");
  EXPECT_EQ(Result(setup, "TARGETDIR"), "Z:\\New App");
  EXPECT_EQ(Result(setup, "SERIAL"), "ABCD-EFGH-1234");
}

// Text on the clipboard, as any program puts it there.
void PutOnClipboard(const std::string& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
}

// Keys pressed on the display's keyboard, each released after them in reverse order, so the
// setup reads the held modifier keys as a user's.
void PressKeys(std::vector<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    if (key == VK_INSERT || key == VK_DELETE) input.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    inputs.push_back(input);
  }
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = *key;
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    if (*key == VK_INSERT || *key == VK_DELETE) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

std::string SerialSource() {
  return R"([product]
code = {44444444-8888-3333-4444-555555555555}
title = Demo Product
package code = {DDDDDDDD-8888-3333-4444-555555555555}
version = 1.0
language = English

[statements]
Wizard Loop
)" + Statement("Display Dialog", {"serial", "", "", ""}) +
         "End\n" + WriteResults({"SERIAL"}) + Statement("Terminate with Exit Code", {"9"});
}

// Every way text enters the masked serial number goes through its mask: the clipboard's keys of
// the edit itself, the clipboard's messages of its menu, text set from outside.
TEST(BrowsingRunTest, MaskedSerialKeepsItsMaskWhateverTextComesIn) {
  CreateDirectoryA("wizard_screenshots_e2e", nullptr);
  SetupFolder setup("e2e_serial");
  setup.Pack(SerialSource());
  setup.AddResource("wizard.res");
  HANDLE process = setup.Start("", false);
  wizard::ProcessGuard guard(process);
  HWND page = wizard::WaitForPage(GetProcessId(process), WizardPage("Registration"));
  ASSERT_NE(page, nullptr);
  HWND serial = ChildAt(page, 100, 104).window;
  // The keys go to the focused control of the window in front.
  SetForegroundWindow(page);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == page; }));
  // A click puts the caret on the first position; one that comes while the page is still being
  // set up is lost, so it is repeated until the caret is there.
  const auto on_first_position = [&] {
    return WaitUntil([&] {
      if (FocusOf(page) == serial && SendMessageA(serial, EM_GETSEL, 0, 0) == MAKELONG(0, 1)) {
        return true;
      }
      Click(serial, {3, 10});
      return false;
    });
  };
  const struct {
    const char* name;
    const char* clipboard;
    std::function<void()> act;
    const char* shown;
  } kSteps[] = {
      {"Shift+Insert", "ab!cd#ef gh1234xyz",
       [] {
         PressKeys({VK_SHIFT, VK_INSERT});
       },
       "ABCD-EFGH-1234"},
      {"Shift+Delete", nullptr,
       [] {
         PressKeys({VK_SHIFT, VK_DELETE});
       },
       "_BCD-EFGH-1234"},
      {"Ctrl+V", "9*8", [&] { PostMessageA(serial, WM_CHAR, 0x16, 1); }, "98CD-EFGH-1234"},
      {"the menu's Paste", "x?", [&] { PostMessageA(serial, WM_PASTE, 0, 0); }, "X8CD-EFGH-1234"},
      {"text set from outside", nullptr, [&] { SetWindowTextA(serial, "wx!yz-12 34-abcdef"); },
       "WXYZ-1234-ABCD"},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.name);
    if (step.clipboard != nullptr) PutOnClipboard(step.clipboard);
    ASSERT_TRUE(on_first_position())
        << "focus " << FocusOf(page) << " serial " << serial << " sel "
        << SendMessageA(serial, EM_GETSEL, 0, 0) << " text " << ControlText(serial);
    step.act();
    EXPECT_TRUE(WaitUntil([&] { return ControlText(serial) == step.shown; }))
        << ControlText(serial);
  }
  SaveWindowScreenshot(page, "wizard_screenshots_e2e\\14_registration_pasted.bmp");
  EXPECT_TRUE(wizard::ClickUntilExit(process, page, "&Next >"));
  EXPECT_EQ(SetupFolder::Wait(process), 9u);
  EXPECT_EQ(Result(setup, "SERIAL"), "WXYZ-1234-ABCD");
}

}  // namespace
}  // namespace qex::e2e
