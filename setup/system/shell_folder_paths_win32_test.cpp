/*
 * Runs the folder lookup against the real Windows shell and registry, so it checks relations
 * between results instead of fixed paths.
 */
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include "platform/win32/testing/win32_test_support.h"
#include "platform/win32/win32_platform.h"
#include "setup/context/run_context.h"
#include "setup/system/shell_folder_paths.h"

namespace qex {
namespace {

TEST(ShellFolderPathsWin32Test, RealSpecialFolders) {
  platform::Win32Platform win32;
  RunContext ctx(win32.Seams());
  for (int csidl : {CSIDL_APPDATA, CSIDL_WINDOWS, kCsidlProgramFiles, kCsidlProgramFilesCommon}) {
    std::string folder = GetSpecialFolderPath(ctx, csidl);
    ASSERT_TRUE(folder.ends_with("\\")) << csidl << " " << folder;
    EXPECT_TRUE(platform::IsFolder(folder)) << folder;
  }
  std::string windows;
  ASSERT_TRUE(GetShellFolderPath(ctx.seams, CSIDL_WINDOWS, windows));
  // The plain lookup returns the Windows folder without a trailing backslash; only the special
  // folder form adds it.
  EXPECT_EQ(windows + "\\", GetSpecialFolderPath(ctx, CSIDL_WINDOWS));

  // A 64-bit package on 64-bit Windows installs into the native program files folder.
  const std::string for_32_bit = GetSpecialFolderPath(ctx, kCsidlProgramFiles);
  // The lookup above used the context's initial platform, so this assignment must come after it.
  ctx.Views.PackagePlatform = "x64";
  const std::string for_64_bit = GetSpecialFolderPath(ctx, kCsidlProgramFiles);
  // Only a 32-bit process on 64-bit Windows has two views to tell apart; elsewhere the package
  // platform changes nothing.
  if (win32.system_info.IsWow64()) {
    EXPECT_NE(for_64_bit, for_32_bit);
  } else {
    EXPECT_EQ(for_64_bit, for_32_bit);
  }
}

}  // namespace
}  // namespace qex
