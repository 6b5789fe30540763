/*
 * Checks the restore point calls against a fake system that keeps the requests it receives and can
 * be told to refuse them. The cases cover a missing library, the records passed on, refusals and
 * removal.
 */
#include "setup/integration/system_restore/restore_points.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

class RestorePointsTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  platform::FakeSystemRestore& restore = fake.system_restore;
  RunContext ctx{fake.Seams()};
};

TEST_F(RestorePointsTest, WithoutTheLibraryEveryCallReportsUninstalled) {
  restore.available = false;
  EXPECT_EQ(BeginRestorePoint(ctx, "Demo", 0), kRestoreApiMissing);
  EXPECT_EQ(GetRestoreStatusName(ctx.Restore), "UNINSTALLED");
  // Cleared so that the next name check proves the closing call records the status itself.
  ctx.Restore.LastRestoreStatus = 0;
  EXPECT_FALSE(EndRestorePoint(ctx, 5, false));
  EXPECT_EQ(GetRestoreStatusName(ctx.Restore), "UNINSTALLED");
  EXPECT_EQ(RemoveRestorePoint(ctx, 5), kRestoreApiMissing);
  // Opening and closing must stop at the availability check, before a request is sent.
  EXPECT_TRUE(restore.requests.empty());
}

TEST_F(RestorePointsTest, BeginAndEndPassTheSystemRecords) {
  // The 100 characters must arrive cut to 64, and 41 is the sequence number the fake gives its
  // first point.
  EXPECT_EQ(BeginRestorePoint(ctx, std::string(100, 'd'), 12), 41);
  EXPECT_EQ(ctx.Restore.LastRestoreStatus, 0);
  EXPECT_EQ(GetRestoreStatusName(ctx.Restore), "");
  EXPECT_TRUE(EndRestorePoint(ctx, 41, true));
  // The same point is closed again without cancelling, only to compare the point type: 13 when
  // cancelled, 0 when not.
  EXPECT_TRUE(EndRestorePoint(ctx, 41, false));
  ASSERT_EQ(restore.requests.size(), 3u);
  EXPECT_EQ(restore.requests[0].event_type, kBeginNestedSystemChange);
  EXPECT_EQ(restore.requests[0].point_type, 12u);
  EXPECT_EQ(restore.requests[0].description, std::string(64, 'd'));
  EXPECT_EQ(restore.requests[1].event_type, kEndNestedSystemChange);
  EXPECT_EQ(restore.requests[1].point_type, kCancelledOperation);
  EXPECT_EQ(restore.requests[1].sequence, 41);
  EXPECT_EQ(restore.requests[1].description, "");
  EXPECT_EQ(restore.requests[2].point_type, 0u);

  // From here on the system is not Windows NT, so requests 3 and 4 must carry the plain events
  // instead of the nested ones.
  fake.system_info.windows_nt = false;
  BeginRestorePoint(ctx, "x", 0);
  EndRestorePoint(ctx, 42, false);
  EXPECT_EQ(restore.requests[3].event_type, kBeginSystemChange);
  EXPECT_EQ(restore.requests[4].event_type, kEndSystemChange);
}

// Each status goes through both calls: the name is checked after opening and the recorded number
// after closing. Status 5 has no name but keeps its number.
TEST_F(RestorePointsTest, RefusalKeepsTheSystemStatus) {
  struct Case {
    uint32_t status;
    const char* name;
    int64_t recorded;
  };
  const Case cases[] = {
      {10, "SAFEMODE", 10},
      {13, "SEQUENCE", 13},
      {80, "FILERENAME", 80},
      {112, "DISKFULL", 112},
      {1058, "DISABLED", 1058},
      {1359, "INTERNAL", 1359},
      {1460, "TIMEOUT", 1460},
      {5, "UNKNOWN", 5},
      // A refusal without a status is still a failure, not a point numbered 2147483647.
      {0, "UNKNOWN", kRestoreRefusedWithoutStatus},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restore.answer = {.succeeded = false, .status = c.status};
    EXPECT_EQ(BeginRestorePoint(ctx, "Demo", 0), kRestoreApiMissing);
    EXPECT_EQ(GetRestoreStatusName(ctx.Restore), c.name);
    EXPECT_FALSE(EndRestorePoint(ctx, 3, false));
    EXPECT_EQ(ctx.Restore.LastRestoreStatus, c.recorded);
  }
}

TEST_F(RestorePointsTest, RemoveGivesTheSystemsAnswer) {
  // A status left by an earlier call must be gone afterwards, while the 87 comes back as the
  // return value only.
  ctx.Restore.LastRestoreStatus = 1058;
  restore.remove_result = 87;
  EXPECT_EQ(RemoveRestorePoint(ctx, 9), 87);
  EXPECT_EQ(ctx.Restore.LastRestoreStatus, 0);
  EXPECT_EQ(restore.removed, std::vector<uint32_t>{9});
}

}  // namespace
}  // namespace qex
