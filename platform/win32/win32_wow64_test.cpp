// What only a 32-bit process on 64-bit Windows meets: file-system redirection and the two
// registry views as the system sets them up. These run in qex_wow64_tests (tests/e2e), the
// program that a machine without 32-bit programs runs under emulation.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/win32/testing/win32_test_support.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_system_info.h"

namespace platform {
namespace {

// Redirection is a property of each thread: one thread switched off sees the native system
// folder while another still sees the 32-bit one.
TEST(Win32FileSystemWow64Test, RedirectionSwitchesPerThread) {
  Win32FileSystem fs;
  BOOL wow64 = FALSE;
  if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64) {
    GTEST_SKIP() << "not a 32-bit process on 64-bit Windows";
  }
  ASSERT_TRUE(fs.HasRedirectionSwitch());
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  const std::string kernel32 = std::string(windows) + "\\system32\\kernel32.dll";
  const unsigned redirected = PeMachine(kernel32);
  EXPECT_EQ(redirected, 0x14Cu);

  auto previous = fs.DisableRedirection();
  ASSERT_TRUE(previous.has_value());
  EXPECT_EQ(PeMachine(kernel32), 0x8664u);
  unsigned other_thread = 0;
  unsigned other_thread_switched = 0;
  std::thread worker([&] {
    other_thread = PeMachine(kernel32);
    auto own = fs.DisableRedirection();
    other_thread_switched = PeMachine(kernel32);
    if (own) fs.RevertRedirection(*own);
  });
  worker.join();
  EXPECT_EQ(other_thread, 0x14Cu);
  EXPECT_EQ(other_thread_switched, 0x8664u);
  EXPECT_EQ(PeMachine(kernel32), 0x8664u);  // the worker's revert left this thread alone
  ASSERT_TRUE(fs.RevertRedirection(*previous));
  EXPECT_EQ(PeMachine(kernel32), 0x14Cu);
}

// A text value of HKEY_LOCAL_MACHINE as one view holds it; "(none)" when it cannot be read.
std::string ReadMachineText(uint32_t view, const std::string& path, const std::string& name) {
  Win32Registry registry;
  std::unique_ptr<RegistryKey> key;
  RegistryValue value;
  if (registry.OpenKey(RootKey::kLocalMachine, path, kKeyRead | view, key) != kErrorSuccess ||
      key->QueryValue(name, value) != kErrorSuccess) {
    return "(none)";
  }
  return value.data;
}

TEST(Win32RegistryWow64Test, ProgramFilesDirDiffersPerView) {
  if (sizeof(void*) == 4 && !Win32SystemInfo().IsWow64()) {
    GTEST_SKIP() << "32-bit Windows has one registry view";
  }
  if (!MachineRuns32BitPrograms()) {
    GTEST_SKIP() << "this machine runs no 32-bit programs: the system was set up without its "
                    "32-bit part, so the 32-bit view has no ProgramFilesDir";
  }
  const char kCurrentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  const std::string sixty_four =
      ReadMachineText(kKeyWow64_64Key, kCurrentVersion, "ProgramFilesDir");
  const std::string thirty_two =
      ReadMachineText(kKeyWow64_32Key, kCurrentVersion, "ProgramFilesDir");
  EXPECT_NE(sixty_four, "(none)");
  EXPECT_NE(thirty_two, "(none)");
  EXPECT_NE(sixty_four, thirty_two);
}

}  // namespace
}  // namespace platform
