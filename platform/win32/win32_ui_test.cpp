#include "platform/win32/win32_ui.h"

#include <gtest/gtest.h>
#include <windows.h>
// clang-format off
#include <commctrl.h>
// clang-format on

#include <atomic>
#include <string>
#include <thread>

#include "platform/win32/testing/win32_test_support.h"

namespace platform {
namespace {

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  char class_name[16] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  if (std::string(class_name) != "#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

BOOL CALLBACK FindFolderTree(HWND window, LPARAM found) {
  char class_name[32] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  if (std::string(class_name) != WC_TREEVIEWA) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The picker is ready for an answer once its folder tree shows a selected folder (it fills
// the tree and selects the start folder after it came up).
bool PickerReady(HWND dialog) {
  HWND tree = nullptr;
  EnumChildWindows(dialog, FindFolderTree, reinterpret_cast<LPARAM>(&tree));
  return tree != nullptr && SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0) != 0;
}

// Presses a button of the first dialog that the thread shows, once it is ready, within ten
// seconds.
std::thread PressWhenShown(DWORD thread_id, int button) {
  return std::thread([thread_id, button] {
    const ULONGLONG deadline = GetTickCount64() + 10000;
    HWND dialog = nullptr;
    while (GetTickCount64() < deadline) {
      if (dialog == nullptr) {
        EnumThreadWindows(thread_id, FindDialog, reinterpret_cast<LPARAM>(&dialog));
      }
      if (dialog != nullptr && PickerReady(dialog)) break;
      Sleep(20);
    }
    if (dialog != nullptr) PostMessageA(dialog, WM_COMMAND, button, 0);
  });
}

TEST(Win32UiTest, FolderPickerGivesThePickedFolderOrNothing) {
  Win32Ui ui;
  TempFolder temp("qex_ui_picker");
  const std::string root = temp.path().substr(0, temp.path().size() - 1);

  std::thread cancel = PressWhenShown(GetCurrentThreadId(), IDCANCEL);
  EXPECT_EQ(ui.BrowseForFolder("Pick a folder", root, 0), std::nullopt);
  cancel.join();

  // Limited to the root, the picker starts on it; OK picks it.
  std::thread ok = PressWhenShown(GetCurrentThreadId(), IDOK);
  auto picked = ui.BrowseForFolder("Pick a folder", root, 0);
  ok.join();
  ASSERT_TRUE(picked.has_value());
  EXPECT_EQ(*picked, root);

  // A folder whose name the ANSI code page cannot hold comes back in its short form.
  std::wstring wide_root(root.begin(), root.end());
  std::wstring wide_folder = wide_root + L"\\\u4E2D\u6587";
  ASSERT_TRUE(CreateDirectoryW(wide_folder.c_str(), nullptr));
  wchar_t short_folder[MAX_PATH];
  ASSERT_GT(GetShortPathNameW(wide_folder.c_str(), short_folder, MAX_PATH), 0u);
  const std::string short_root(short_folder, short_folder + wcslen(short_folder));
  std::thread ok_wide = PressWhenShown(GetCurrentThreadId(), IDOK);
  picked = ui.BrowseForFolder("Pick a folder", short_root, 0);
  ok_wide.join();
  ASSERT_TRUE(picked.has_value());
  EXPECT_EQ(picked->find('?'), std::string::npos) << *picked;
  EXPECT_TRUE(IsFolder(*picked)) << *picked;
}

TEST(Win32UiTest, NoKeysHeld) {
  Win32Ui ui;
  EXPECT_FALSE(ui.IsKeyDown(VK_CONTROL));
  EXPECT_FALSE(ui.IsKeyDown(-1));
  EXPECT_FALSE(ui.IsKeyDown(300));
}

TEST(Win32UiTest, OneWindowAtATimeIsLockedForUpdates) {
  Win32Ui ui;
  HWND first = CreateWindowExA(0, "STATIC", "first", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  HWND second = CreateWindowExA(0, "STATIC", "second", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(ui.LockWindowUpdate(reinterpret_cast<WindowHandle>(first)));
  EXPECT_FALSE(ui.LockWindowUpdate(reinterpret_cast<WindowHandle>(second)));
  ui.UnlockWindowUpdate();
  EXPECT_TRUE(ui.LockWindowUpdate(reinterpret_cast<WindowHandle>(second)));
  ui.UnlockWindowUpdate();
  DestroyWindow(first);
  DestroyWindow(second);
}

// A window of this test is listed among the desktop's children with its class and title, and a
// close request posted to it ends it once its messages are handled.
TEST(Win32UiTest, ListsTopLevelWindowsAndClosesOne) {
  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = DefWindowProcA;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.lpszClassName = "QexListedWindowTest";
  ASSERT_NE(RegisterClassA(&window_class), 0);
  HWND window = CreateWindowA("QexListedWindowTest", "Qex listed window", WS_OVERLAPPEDWINDOW, 0, 0,
                              100, 100, nullptr, nullptr, window_class.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  Win32Ui ui;
  bool listed = false;
  for (const TopLevelWindow& entry : ui.TopLevelWindows()) {
    if (entry.handle != reinterpret_cast<WindowHandle>(window)) continue;
    listed = true;
    EXPECT_EQ(entry.class_name, "QexListedWindowTest");
    EXPECT_EQ(entry.title, "Qex listed window");
  }
  EXPECT_TRUE(listed);
  ui.PostCloseRequest(reinterpret_cast<WindowHandle>(window));
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  EXPECT_FALSE(IsWindow(window));
  if (IsWindow(window)) DestroyWindow(window);
  UnregisterClassA("QexListedWindowTest", window_class.hInstance);
}

LRESULT CALLBACK RecordSettingChange(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SETTINGCHANGE && lparam != 0) {
    auto* seen = reinterpret_cast<std::string*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (seen != nullptr) *seen = reinterpret_cast<const char*>(lparam);
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

TEST(Win32UiTest, BroadcastsASettingChangeFromAnotherThreadToEveryWindow) {
  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = RecordSettingChange;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.lpszClassName = "QexSettingChangeTest";
  ASSERT_NE(RegisterClassA(&window_class), 0);
  HWND window = CreateWindowA("QexSettingChangeTest", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                              nullptr, nullptr, window_class.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  std::string seen;
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen));
  Win32Ui ui;
  // The window's thread handles messages while a worker broadcasts, as the setup's main thread
  // does during an install.
  std::atomic<bool> done = false;
  bool sent = false;
  std::thread worker([&] {
    sent = ui.BroadcastSettingChange("Environment", 1000);
    done = true;
  });
  while (!done) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  worker.join();
  EXPECT_TRUE(sent);
  EXPECT_EQ(seen, "Environment");
  DestroyWindow(window);
  UnregisterClassA("QexSettingChangeTest", window_class.hInstance);
}

}  // namespace
}  // namespace platform
