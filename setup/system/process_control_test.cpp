#include "setup/system/process_control.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

class ProcessControlTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
};

TEST_F(ProcessControlTest, Privileges) {
  EXPECT_TRUE(SetPrivilege(ctx, "SeDebugPrivilege", true));
  EXPECT_TRUE(fake.processes.privileges["SeDebugPrivilege"]);
  fake.processes.privilege_adjustments = false;
  EXPECT_FALSE(SetPrivilege(ctx, "SeDebugPrivilege", false));
  fake.system_info.windows_nt = false;
  EXPECT_TRUE(SetPrivilege(ctx, "SeShutdownPrivilege", true));
  EXPECT_FALSE(fake.processes.privileges.contains("SeShutdownPrivilege"));
}

TEST_F(ProcessControlTest, TerminateReportsWhetherTheProcessEnded) {
  fake.processes.running = {100, 200};
  fake.processes.stuck = {200};
  EXPECT_TRUE(TerminateProcessRemote(ctx, 100, 7));
  EXPECT_EQ(fake.processes.exit_codes[100], 7u);
  EXPECT_EQ(fake.processes.last_wait_ms, kRemoteExitWaitMs);
  EXPECT_FALSE(TerminateProcessRemote(ctx, 200, 0));
  EXPECT_FALSE(TerminateProcessRemote(ctx, 300, 0));
  fake.system_info.windows_nt = false;
  fake.processes.running = {400};
  EXPECT_FALSE(TerminateProcessRemote(ctx, 400, 0));
  EXPECT_TRUE(fake.processes.running.contains(400));
}

TEST_F(ProcessControlTest, Keys) {
  EXPECT_FALSE(IsCtrlDown(ctx) || IsShiftDown(ctx) || IsAltDown(ctx));
  fake.ui.keys_down = {17, 18};
  EXPECT_TRUE(IsCtrlDown(ctx));
  EXPECT_TRUE(IsAltDown(ctx));
  EXPECT_FALSE(IsShiftDown(ctx));
  EXPECT_FALSE(IsCtrlAltShiftDown(ctx));
  fake.ui.keys_down.insert(16);
  EXPECT_TRUE(IsCtrlAltShiftDown(ctx));
}

}  // namespace
}  // namespace qex
