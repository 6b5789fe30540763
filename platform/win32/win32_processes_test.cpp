#include "platform/win32/win32_processes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/handle.h"

namespace platform {
namespace {

TEST(Win32ProcessesTest, OwnModuleAndCommandLine) {
  Win32Processes processes;
  std::string path = processes.ModuleFileName(nullptr);
  EXPECT_TRUE(path.ends_with(".exe")) << path;
  EXPECT_EQ(processes.ModuleFileNameWide(nullptr).size(), path.size());
  EXPECT_NE(processes.CommandLine().find("qex_platform_win32_tests"), std::string::npos);
  EXPECT_TRUE(processes.ModuleFileName(GetModuleHandleA("kernel32.dll")).ends_with(".dll"));
}

TEST(Win32ProcessesTest, Privileges) {
  Win32Processes processes;
  EXPECT_TRUE(processes.SetPrivilege("SeDebugPrivilege", true));
  EXPECT_TRUE(processes.SetPrivilege("SeDebugPrivilege", false));
  EXPECT_FALSE(processes.SetPrivilege("SeNoSuchPrivilege", true));
}

// The child of the tests below tells them that it runs (its modules loaded) through a named
// event whose name they hand down in the environment.
constexpr char kChildReadyVariable[] = "QEX_PROCESSES_TEST_CHILD_READY";

// The event a child of this test program sets once it runs.
class ChildReady {
 public:
  ChildReady()
      : name_("QexProcessesTestChildReady" + std::to_string(GetCurrentProcessId())),
        event_(CreateEventA(nullptr, TRUE, FALSE, name_.c_str())) {
    SetEnvironmentVariableA(kChildReadyVariable, name_.c_str());
  }
  ~ChildReady() { SetEnvironmentVariableA(kChildReadyVariable, nullptr); }
  ChildReady(const ChildReady&) = delete;
  ChildReady& operator=(const ChildReady&) = delete;

  // Waits up to ten seconds for the child; false when it did not report.
  bool Wait() { return WaitForSingleObject(event_.get(), 10000) == WAIT_OBJECT_0; }

 private:
  std::string name_;
  Handle event_;
};

// The child for the tests below: reports that it runs, then stays until it is ended from
// outside (a minute at most, should a failed test leave it).
TEST(Win32ProcessesTest, DISABLED_WaitToBeEnded) {
  char name[128] = {};
  if (GetEnvironmentVariableA(kChildReadyVariable, name, sizeof name) > 0) {
    Handle ready(OpenEventA(EVENT_MODIFY_STATE, FALSE, name));
    SetEvent(ready.get());
  }
  Sleep(60000);
}

TEST(Win32ProcessesTest, EndsAnotherProcessThroughARemoteExitCall) {
  Win32Processes processes;
  ChildReady ready;
  std::string command = "\"" + processes.ModuleFileName(nullptr) +
                        "\" --gtest_also_run_disabled_tests "
                        "--gtest_filter=Win32ProcessesTest.DISABLED_WaitToBeEnded";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &child));
  Handle process(child.hProcess);
  Handle thread(child.hThread);
  // The child has started up and loaded its modules before the remote call.
  EXPECT_TRUE(ready.Wait());
  EXPECT_TRUE(processes.ExitProcessRemote(child.dwProcessId, 42, 10000));
  DWORD exit_code = 0;
  ASSERT_TRUE(GetExitCodeProcess(process.get(), &exit_code));
  EXPECT_EQ(exit_code, 42u);
  // Once ended it cannot be ended again.
  EXPECT_FALSE(processes.ExitProcessRemote(child.dwProcessId, 1, 100));
  if (exit_code == STILL_ACTIVE) TerminateProcess(process.get(), 1);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

std::string OwnExeName(Win32Processes& processes) {
  const std::string path = processes.ModuleFileName(nullptr);
  return path.substr(path.find_last_of('\\') + 1);
}

TEST(Win32ProcessesTest, SnapshotListsTheProgramItself) {
  Win32Processes processes;
  const std::string own_name = OwnExeName(processes);
  bool found = false;
  for (const ProcessEntry& process : processes.RunningProcesses()) {
    if (process.id == processes.CurrentProcessId()) {
      found = true;
      EXPECT_TRUE(_stricmp(process.exe_name.c_str(), own_name.c_str()) == 0) << process.exe_name;
      EXPECT_FALSE(process.critical);
    }
  }
  EXPECT_TRUE(found);
}

TEST(Win32ProcessesTest, StartsADetachedProgramAndFindsIt) {
  Win32Processes processes;
  ChildReady ready;
  const std::string own_path = processes.ModuleFileName(nullptr);
  EXPECT_FALSE(processes.StartDetached("\"C:\\no such folder\\nothing.exe\" /regserver"));
  ASSERT_TRUE(processes.StartDetached("\"" + own_path +
                                      "\" --gtest_also_run_disabled_tests "
                                      "--gtest_filter=Win32ProcessesTest.DISABLED_WaitToBeEnded"));
  uint32_t child = 0;
  for (int attempt = 0; attempt < 50 && child == 0; ++attempt) {
    for (const ProcessEntry& process : processes.RunningProcesses()) {
      if (process.id != processes.CurrentProcessId() &&
          _stricmp(process.exe_name.c_str(), OwnExeName(processes).c_str()) == 0) {
        child = process.id;
      }
    }
    if (child == 0) Sleep(100);
  }
  ASSERT_NE(child, 0u);
  EXPECT_TRUE(ready.Wait());
  EXPECT_TRUE(processes.ExitProcessRemote(child, 0, 10000));
}

}  // namespace
}  // namespace platform
