// Starts the project's test program (launch_target.exe, beside this test) for real: waiting,
// exit codes, hidden windows, the environment block and the failure paths.
#include "platform/win32/win32_program_launcher.h"

#include <gtest/gtest.h>
#include <windows.h>
// clang-format off
#include <tlhelp32.h>
// clang-format on

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/win32/handle.h"
#include "platform/win32/testing/win32_test_support.h"
#include "tests/launch_target/launch_report.h"

namespace platform {
namespace {

std::string TargetPath() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of('\\') + 1) + "launch_target.exe";
}

using launch_target::ReadLaunchReport;

// Waits up to 20 s for a report of a program the test did not wait for.
std::map<std::string, std::string> AwaitReport(const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    std::map<std::string, std::string> report = ReadLaunchReport(path);
    if (!report.empty()) return report;
    Sleep(100);
  }
  return {};
}

// A launch_target.exe that this test program started still runs.
bool TargetRuns() {
  Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.valid()) return false;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    if (entry.th32ParentProcessID == GetCurrentProcessId() &&
        _stricmp(entry.szExeFile, "launch_target.exe") == 0) {
      return true;
    }
  }
  return false;
}

// Waits up to 20 s until no launch_target.exe started here runs any more.
bool AwaitTargetsEnded() {
  const ULONGLONG deadline = GetTickCount64() + 20000;
  while (TargetRuns()) {
    if (GetTickCount64() > deadline) return false;
    Sleep(100);
  }
  return true;
}

class Win32ProgramLauncherTest : public testing::Test {
 protected:
  Win32ProgramLauncher launcher;
  TempFolder folder{"launcher"};
  std::string target = TargetPath();
};

TEST_F(Win32ProgramLauncherTest, ShellLaunchWaitsAndGivesTheExitCode) {
  struct Case {
    bool show;
    std::string show_command;
  };
  const Case cases[] = {{true, "5"}, {false, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show_command);
    const std::string report = folder.path() + "shell" + c.show_command + ".txt";
    EXPECT_EQ(launcher.ShellExecuteWait(target, "42 0 \"" + report + "\"", folder.path(), c.show,
                                        true, {}),
              42);
    const auto seen = ReadLaunchReport(report);
    EXPECT_EQ(seen.at("show"), c.show_command);
    EXPECT_EQ(seen.at("folder") + "\\", folder.path());
  }
}

TEST_F(Win32ProgramLauncherTest, ProgramStillRunningGivesStillActive) {
  const std::string report = folder.path() + "running.txt";
  // Not waited for.
  EXPECT_EQ(launcher.ShellExecuteWait(target, "3 1500 \"" + report + "\"", folder.path(), false,
                                      false, {}),
            kStillActive);
  EXPECT_FALSE(AwaitReport(report).empty());
  // A wait that its caller ends: the program runs on.
  int asked = 0;
  EXPECT_EQ(launcher.RunAsUser("", "", "", "\"" + target + "\" 4 3000", "", true, kShowHidden,
                               [&asked] { return ++asked < 1; }),
            kStillActive);
  EXPECT_EQ(asked, 1);
  // The programs end before the folder goes.
  EXPECT_TRUE(AwaitTargetsEnded());
}

TEST_F(Win32ProgramLauncherTest, ProcessLaunchPassesShowCodeAndEnvironment) {
  using namespace std::string_literals;
  struct Case {
    int show_code;
    std::string show_command;
    std::string environment_block;
    std::string environment;
  };
  const Case cases[] = {
      {kShowHidden, "0", "QEX_LAUNCH_TEST=from the block\0PATH=C:\\windows\0\0"s, "from the block"},
      {2, "3", "", "(none)"},
      // Another code: hidden, for the plain process launch.
      {9, "0", "", "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show_code);
    const std::string report = folder.path() + "process" + std::to_string(c.show_code) + ".txt";
    EXPECT_EQ(launcher.RunAsUser("", "", "", "\"" + target + "\" 7 0 \"" + report + "\"",
                                 c.environment_block, true, c.show_code, {}),
              7);
    const auto seen = ReadLaunchReport(report);
    EXPECT_EQ(seen.at("show"), c.show_command);
    EXPECT_EQ(seen.at("environment"), c.environment);
  }
}

TEST_F(Win32ProgramLauncherTest, DesktopUserLaunchStartsTheProgram) {
  // Not elevated beside a shell at medium integrity: the program starts as this user.
  EXPECT_EQ(launcher.RunAsDesktopUser("\"" + target + "\" 9", "", true, kShowHidden, {}), 9);
}

TEST_F(Win32ProgramLauncherTest, FailuresAreResults) {
  EXPECT_EQ(
      launcher.ShellExecuteWait(folder.path() + "missing.exe", "", folder.path(), false, true, {}),
      kLaunchFailed);
  EXPECT_EQ(launcher.RunAsUser("", "", "", "\"" + folder.path() + "missing.exe\"", "", true,
                               kShowHidden, {}),
            kCreateProcessFailed);
  // A path with blanks is one program, never the part before the first blank.
  ASSERT_TRUE(CopyFileA(target.c_str(), (folder.path() + "with.exe").c_str(), FALSE));
  EXPECT_EQ(launcher.RunAsUser("", "", "", "\"" + folder.path() + "with blank.exe\"", "", true,
                               kShowHidden, {}),
            kCreateProcessFailed);
  // No such account.
  const int32_t logon = launcher.RunAsUser("", "qex-no-such-user", "wrong", "\"" + target + "\" 1",
                                           "", true, kShowHidden, {});
  EXPECT_TRUE(logon == kCreateProcessFailed || logon == kLaunchFailed) << logon;
}

TEST_F(Win32ProgramLauncherTest, CurrentFolderIsThePrograms) {
  const std::string before = launcher.CurrentFolder();
  ASSERT_TRUE(launcher.SetCurrentFolder(folder.path()));
  const std::string report = folder.path() + "cwd.txt";
  EXPECT_EQ(launcher.RunAsUser("", "", "", "\"" + target + "\" 0 0 \"" + report + "\"", "", true,
                               kShowHidden, {}),
            0);
  EXPECT_EQ(ReadLaunchReport(report).at("folder") + "\\", folder.path());
  EXPECT_FALSE(launcher.SetCurrentFolder(folder.path() + "missing"));
  ASSERT_TRUE(launcher.SetCurrentFolder(before));
}

}  // namespace
}  // namespace platform
