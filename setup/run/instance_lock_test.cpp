/*
 * Checks TakeInstanceLock against a table of marker states, with a new fake platform for each
 * case. A case arranges the fake file system, asks for the lock once and then compares three
 * results: whether a lock came back, how far the fake clock moved and the whole content of the
 * debug log.
 */
#include "setup/run/instance_lock.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "platform/error_codes.h"
#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

constexpr char kMarker[] = "C:\\TEMP\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}.qex";
constexpr char kLog[] = "C:\\log.txt";

TEST(InstanceLockTest, OnlyARunningRunHoldsThePackageBack) {
  using platform::FakeFileSystem;
  const struct {
    const char* situation;
    std::function<void(FakeFileSystem&)> arrange;
    bool taken;
    // Time spent in the retry pauses: 0 where the first answer settles it, 2000 where the marker
    // stays refused until 40 pauses of 50 ms have used up the wait.
    uint32_t waited_ms;
    const char* log_line;  // empty for none
  } cases[] = {
      {"no marker", [](FakeFileSystem&) {}, true, 0, ""},
      {"another run holds it", [](FakeFileSystem& fs) { fs.held_locks.insert(kMarker); }, false, 0,
       ""},
      // The marker of the run that just ended, while something else still has it open.
      {"the ended run's marker being deleted",
       [](FakeFileSystem& fs) {
         // Three refusals cost three pauses of 50 ms, the 150 ms expected below; the fourth try
         // takes the marker.
         fs.create_errors[kMarker] = std::deque<uint32_t>(3, platform::kErrorAccessDenied);
       },
       true, 150, ""},
      {"a marker that is never let open",
       [](FakeFileSystem& fs) { fs.failing_paths.insert(kMarker); }, false, 2000,
       "The single-instance marker {marker} cannot be taken (error 5)"},
      {"no temporary folder",
       [](FakeFileSystem& fs) { fs.create_errors[kMarker] = {platform::kErrorPathNotFound}; },
       false, 0, "The single-instance marker {marker} cannot be taken (error 3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    platform::FakePlatform fake;
    fake.system_info.windows_nt = false;
    fake.file_system.folders.insert("C:\\TEMP");
    DebugLog log{&fake.file_system, &fake.locale, &fake.system_info};
    log.SetPath(kLog);
    c.arrange(fake.file_system);
    const uint32_t before = fake.clock.tick;
    const auto lock = TakeInstanceLock(fake.file_system, fake.clock, log, kMarker);
    EXPECT_EQ(lock != nullptr, c.taken);
    EXPECT_EQ(fake.clock.tick - before, c.waited_ms);
    std::string expected = c.log_line;
    if (const size_t at = expected.find("{marker}"); at != std::string::npos) {
      expected.replace(at, 8, kMarker);
    }
    // operator[] gives an empty text when nothing was logged, so the cases without a log line also
    // prove that the log stayed empty.
    EXPECT_EQ(fake.file_system.files[kLog], expected.empty() ? expected : expected + "\r\n");
  }
}

}  // namespace
}  // namespace qex
