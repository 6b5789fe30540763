/*
 * Checks privilege switching, remote termination and the held-key queries against a fake platform.
 * Each test sets fields of the fake, calls the functions through the seams taken from it, then
 * reads back what the fake recorded.
 */
#include "setup/system/process_control.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

class ProcessControlTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  // Must stay below `fake`: members are initialized in declaration order, and this one calls it.
  platform::Platform seams = fake.Seams();
};

TEST_F(ProcessControlTest, Privileges) {
  EXPECT_TRUE(SetPrivilege(seams, "SeDebugPrivilege", true));
  EXPECT_TRUE(fake.processes.privileges["SeDebugPrivilege"]);
  fake.processes.privilege_adjustments = false;
  EXPECT_FALSE(SetPrivilege(seams, "SeDebugPrivilege", false));
  // Adjustments are still failing here, so the true result comes from the Windows 9x case alone,
  // which records no privilege.
  fake.system_info.windows_nt = false;
  EXPECT_TRUE(SetPrivilege(seams, "SeShutdownPrivilege", true));
  EXPECT_FALSE(fake.processes.privileges.contains("SeShutdownPrivilege"));
}

TEST_F(ProcessControlTest, TerminateReportsWhetherTheProcessEnded) {
  fake.processes.running = {100, 200};
  // 200 runs but does not end, while 300 below is not running at all; both give false.
  fake.processes.stuck = {200};
  EXPECT_TRUE(TerminateProcessRemote(seams, 100, 7));
  EXPECT_EQ(fake.processes.exit_codes[100], 7u);
  EXPECT_EQ(fake.processes.last_wait_ms, kRemoteExitWaitMs);
  EXPECT_FALSE(TerminateProcessRemote(seams, 200, 0));
  EXPECT_FALSE(TerminateProcessRemote(seams, 300, 0));
  fake.system_info.windows_nt = false;
  fake.processes.running = {400};
  EXPECT_FALSE(TerminateProcessRemote(seams, 400, 0));
  EXPECT_TRUE(fake.processes.running.contains(400));
}

TEST_F(ProcessControlTest, Keys) {
  EXPECT_FALSE(IsCtrlDown(*seams.ui) || IsShiftDown(*seams.ui) || IsAltDown(*seams.ui));
  // Virtual-key codes: 16 is Shift, 17 Ctrl, 18 Alt.
  fake.ui.keys_down = {17, 18};
  EXPECT_TRUE(IsCtrlDown(*seams.ui));
  EXPECT_TRUE(IsAltDown(*seams.ui));
  EXPECT_FALSE(IsShiftDown(*seams.ui));
  EXPECT_FALSE(IsCtrlAltShiftDown(*seams.ui));
  fake.ui.keys_down.insert(16);
  EXPECT_TRUE(IsCtrlAltShiftDown(*seams.ui));
}

}  // namespace
}  // namespace qex
