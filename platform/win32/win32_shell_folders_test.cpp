/*
 * Compares the folder answers with what Windows itself reports on the running machine, so no path
 * is written into the tests. One test covers the shell and directory calls, the other the registry
 * values and their two views.
 */
#include "platform/win32/win32_shell_folders.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include "platform/win32/testing/win32_test_support.h"

namespace platform {
namespace {

TEST(Win32ShellFoldersTest, RealFolders) {
  Win32ShellFolders shell;
  char windows[MAX_PATH];
  UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
  EXPECT_EQ(shell.WindowsFolder(), std::string(windows, length));
  char system[MAX_PATH];
  length = GetSystemDirectoryA(system, MAX_PATH);
  EXPECT_EQ(shell.SystemFolder(), std::string(system, length));

  for (int csidl : {CSIDL_APPDATA, CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_PROGRAM_FILES}) {
    auto path = shell.FolderPath(csidl);
    ASSERT_TRUE(path.has_value()) << csidl;
    EXPECT_TRUE(IsFolder(*path)) << *path;
    auto wide = shell.FolderPathWide(csidl);
    ASSERT_TRUE(wide.has_value()) << csidl;
    // Only the lengths are compared, which holds while each character of the path takes one byte
    // in the ANSI code page.
    EXPECT_EQ(wide->size(), path->size()) << *path;
  }
  EXPECT_EQ(shell.FolderPath(CSIDL_WINDOWS), shell.WindowsFolder());
  // A number the shell has no folder for must give no value, not an empty path.
  EXPECT_FALSE(shell.FolderPath(0x7F).has_value());

  LPITEMIDLIST list = nullptr;
  // The test owns this list and frees it at the end, after both forms have read it.
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_WINDOWS, &list), S_OK);
  EXPECT_EQ(shell.PathFromIdList(list), shell.WindowsFolder());
  auto wide = shell.PathFromIdListWide(list);
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(wide->size(), shell.WindowsFolder().size());
  CoTaskMemFree(list);
}

TEST(Win32ShellFoldersTest, ProgramFilesPerRegistryView) {
  Win32ShellFolders shell;
  auto own_view = shell.CurrentVersionFolder("ProgramFilesDir", 0);
  ASSERT_TRUE(own_view.has_value());
  EXPECT_TRUE(IsFolder(*own_view)) << *own_view;
  EXPECT_TRUE(shell.CurrentVersionFolder("CommonFilesDir", 0).has_value());
  EXPECT_FALSE(shell.CurrentVersionFolder("NoSuchFolderValue", 0).has_value());

  BOOL wow64 = FALSE;
  // The views differ only for a 32-bit process on 64-bit Windows; elsewhere the test ends here as
  // passed.
  if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64) return;
  auto view32 = shell.CurrentVersionFolder("ProgramFilesDir", KEY_WOW64_32KEY);
  auto view64 = shell.CurrentVersionFolder("ProgramFilesDir", KEY_WOW64_64KEY);
  ASSERT_TRUE(view32.has_value());
  ASSERT_TRUE(view64.has_value());
  // The 32-bit view is such a process's own, so asking for it by name changes nothing, while the
  // 64-bit view names another folder.
  EXPECT_EQ(*view32, *own_view);
  EXPECT_NE(*view64, *view32);
}

}  // namespace
}  // namespace platform
