/*
 * Checks the switch against real Windows by reading the machine type of kernel32.dll through the
 * system32 path, which redirection leads to either the 32-bit or the 64-bit copy. It takes the
 * main thread through a pair without force while a worker runs a forced pair in between.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "platform/win32/testing/win32_test_support.h"
#include "platform/win32/win32_platform.h"
#include "setup/context/run_context.h"
#include "setup/system/wow64_redirection.h"

namespace qex {
namespace {

// The machine of the kernel32.dll that the calling thread sees in the system folder.
unsigned SystemKernelMachine() {
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  return platform::PeMachine(std::string(windows) + "\\system32\\kernel32.dll");
}

constexpr unsigned kI386 = 0x14C;
constexpr unsigned kAmd64 = 0x8664;

TEST(Wow64RedirectionWin32Test, SwitchesOnlyTheCallingThread) {
  platform::Win32Platform win32;
  RunContext ctx(win32.Seams());
  // Redirection exists only for a 32-bit process on 64-bit Windows; elsewhere both machine checks
  // would be meaningless.
  if (!win32.system_info.IsWow64()) GTEST_SKIP() << "not a 32-bit process on 64-bit Windows";

  // A 32-bit package leaves redirection on.
  DisableWow64Redirection(ctx, false);
  EXPECT_EQ(SystemKernelMachine(), kI386);
  EXPECT_FALSE(RevertWow64Redirection(ctx, false));

  ctx.Views.PackagePlatform = "x64";
  DisableWow64Redirection(ctx, false);
  EXPECT_EQ(SystemKernelMachine(), kAmd64);
  unsigned worker_before = 0;
  unsigned worker_switched = 0;
  bool worker_reverted = false;
  std::thread worker([&] {
    worker_before = SystemKernelMachine();
    DisableWow64Redirection(ctx, true);
    worker_switched = SystemKernelMachine();
    worker_reverted = RevertWow64Redirection(ctx, true);
  });
  worker.join();
  // A new thread starts redirected although the main thread is switched off at that time.
  EXPECT_EQ(worker_before, kI386);
  EXPECT_EQ(worker_switched, kAmd64);
  EXPECT_TRUE(worker_reverted);
  // The worker's revert must not have touched the main thread.
  EXPECT_EQ(SystemKernelMachine(), kAmd64);
  EXPECT_TRUE(RevertWow64Redirection(ctx, false));
  EXPECT_EQ(SystemKernelMachine(), kI386);
}

}  // namespace
}  // namespace qex
