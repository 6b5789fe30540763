#include "setup/system/wow64_redirection.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/fake/fake_platform.h"
#include "setup/context/run_context.h"

namespace qex {
namespace {

class Wow64RedirectionTest : public ::testing::Test {
 protected:
  Wow64RedirectionTest() {
    fake.system_info.wow64 = true;
    ctx.Views.PackagePlatform = "x64";
  }

  platform::FakePlatform fake;
  platform::FakeFileSystem& fs = fake.file_system;
  RunContext ctx{fake.Seams()};
};

TEST_F(Wow64RedirectionTest, OnlyForA64BitPackageOnA64BitSystemWithTheSwitch) {
  struct Case {
    bool wow64;
    const char* platform;
    bool has_switch;
    bool switches;
  };
  const Case cases[] = {
      {true, "x64", true, true},
      {true, "ia64", true, true},
      {false, "x64", true, false},
      {true, "Win32", true, false},
      {true, "win32", true, true},  // only the exact text names a
                                    // 32-bit package
      {true, "x64", false, false},
  };
  for (const Case& c : cases) {
    fake.system_info.wow64 = c.wow64;
    ctx.Views.PackagePlatform = c.platform;
    fs.redirection_switch = c.has_switch;
    DisableWow64Redirection(ctx, false);
    EXPECT_EQ(fs.RedirectionOff(), c.switches) << c.platform << c.wow64 << c.has_switch;
    EXPECT_EQ(RevertWow64Redirection(ctx, false), c.switches);
    EXPECT_FALSE(fs.RedirectionOff());
  }
}

TEST_F(Wow64RedirectionTest, PairsWithoutForceNest) {
  DisableWow64Redirection(ctx, false);
  DisableWow64Redirection(ctx, false);
  EXPECT_EQ(fs.redirection_disables, 1);
  EXPECT_TRUE(RevertWow64Redirection(ctx, false));
  EXPECT_FALSE(fs.RedirectionOff());
  EXPECT_FALSE(RevertWow64Redirection(ctx, false));  // nothing left to switch back

  // Force switches whatever the flag says and leaves the flag alone.
  DisableWow64Redirection(ctx, true);
  EXPECT_TRUE(fs.RedirectionOff());
  EXPECT_TRUE(RevertWow64Redirection(ctx, true));
  EXPECT_FALSE(fs.RedirectionOff());
  EXPECT_FALSE(RevertWow64Redirection(ctx, false));
  EXPECT_TRUE(ctx.Views.Wow64Redirection.empty());
}

TEST_F(Wow64RedirectionTest, EachThreadHasItsOwnSwitch) {
  DisableWow64Redirection(ctx, false);
  bool worker_started_off = true;
  bool worker_off = false;
  bool worker_reverted = false;
  std::thread worker([&] {
    worker_started_off = fs.RedirectionOff();
    // The main thread's switch does not stop this thread's own.
    DisableWow64Redirection(ctx, false);
    worker_off = fs.RedirectionOff();
    worker_reverted = RevertWow64Redirection(ctx, false);
  });
  worker.join();
  EXPECT_FALSE(worker_started_off);
  EXPECT_TRUE(worker_off);
  EXPECT_TRUE(worker_reverted);
  // The worker's revert left the main thread switched off, and its own revert still works.
  EXPECT_TRUE(fs.RedirectionOff());
  EXPECT_TRUE(RevertWow64Redirection(ctx, false));
  EXPECT_FALSE(fs.RedirectionOff());
}

}  // namespace
}  // namespace qex
