/*
 * Runs DebugLog against a fake platform and compares the bytes left in its file map. The fixture
 * names a log in a nested folder, so the tests exercise the first write that starts the file, the
 * later appends and the choice between UTF-16LE and ANSI output. Tests about order or retries turn
 * the NT flag off so that they can compare plain text.
 */
#include "setup/debug_log/debug_log.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

constexpr char kLog[] = "C:\\logs\\deep\\setup.log";

class DebugLogTest : public ::testing::Test {
 protected:
  DebugLogTest() { log.SetPath(kLog); }

  std::string& LogFile() { return fake.file_system.files[kLog]; }

  platform::FakePlatform fake;
  DebugLog log{&fake.file_system, &fake.locale, &fake.system_info};
};

TEST_F(DebugLogTest, WithoutALogNothingIsWritten) {
  log.SetPath("");
  log.Write("<Kestrova>");
  log.WriteBlock({"a", "b"});
  EXPECT_TRUE(fake.file_system.files.empty());
  EXPECT_TRUE(fake.file_system.folders.empty());
}

TEST_F(DebugLogTest, LineBytesOnEachWindowsFamily) {
  struct Case {
    bool windows_nt;
    std::string line;
    std::string bytes;
  };
  // Expected UTF-16LE texts carry an explicit length because they contain zero bytes, at which a
  // plain literal would end: "ab" plus CR LF is four units, hence 8 bytes.
  const Case cases[] = {
      {true, "ab", std::string("a\0b\0\r\0\n\0", 8)},
      {true, "", std::string("\r\0\n\0", 4)},
      // Windows-1252 e-acute and euro sign become U+00E9 and U+20AC.
      {true, "\xE9\x80", std::string("\xE9\0\xAC\x20\r\0\n\0", 8)},
      {false, "ab", "ab\r\n"},
      {false, "\xE9", "\xE9\r\n"},
  };
  for (const Case& c : cases) {
    platform::FakePlatform fresh;
    fresh.system_info.windows_nt = c.windows_nt;
    DebugLog run_log(&fresh.file_system, &fresh.locale, &fresh.system_info);
    run_log.SetPath(kLog);
    run_log.Write(c.line);
    EXPECT_EQ(fresh.file_system.files[kLog], c.bytes) << c.line;
  }
}

TEST_F(DebugLogTest, FirstWriteOfARunStartsTheFileAndItsFolder) {
  fake.system_info.windows_nt = false;
  LogFile() = "the previous run's log\r\n";
  log.Write("<Kestrova>");
  log.Write("    <SupportDir>");
  EXPECT_EQ(LogFile(), "<Kestrova>\r\n    <SupportDir>\r\n");
  EXPECT_TRUE(fake.file_system.folders.contains("C:\\logs\\deep"));

  DebugLog second_run(&fake.file_system, &fake.locale, &fake.system_info);
  second_run.SetPath(kLog);
  second_run.Write("<Kestrova>");
  EXPECT_EQ(LogFile(), "<Kestrova>\r\n");
}

TEST_F(DebugLogTest, FailedFirstWriteIsRetriedWithoutAppendingToTheOldLog) {
  fake.system_info.windows_nt = false;
  LogFile() = "old\r\n";
  // The failed write leaves the first-write flag set, so "kept" replaces "old" through WriteFile
  // instead of being appended to it.
  fake.file_system.failing_paths.insert(kLog);
  log.Write("lost");
  fake.file_system.failing_paths.clear();
  log.Write("kept");
  EXPECT_EQ(LogFile(), "kept\r\n");
}

TEST_F(DebugLogTest, MissingFileIsCreatedAgain) {
  fake.system_info.windows_nt = false;
  log.Write("one");
  fake.file_system.files.erase(kLog);
  log.Write("two");
  EXPECT_EQ(LogFile(), "two\r\n");

  // The first-write flag is already clear here, so the new path is started by the missing-file
  // branch, not as a first write.
  log.SetPath("C:\\other\\log.txt");  // LOGGED names another file
  log.Write("three");
  EXPECT_EQ(fake.file_system.files["C:\\other\\log.txt"], "three\r\n");
  EXPECT_EQ(LogFile(), "two\r\n");
}

TEST_F(DebugLogTest, ThreadsWriteWholeLines) {
  fake.system_info.windows_nt = false;
  constexpr int kThreads = 4;
  constexpr int kLines = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kLines; ++i) log.Write("thread " + std::to_string(t));
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::map<std::string, int> seen;
  // Hides the fixture's log object: from here on the name means the file's text.
  const std::string& log = LogFile();
  size_t pos = 0;
  while (pos < log.size()) {
    size_t end = log.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos);
    ++seen[log.substr(pos, end - pos)];
    pos = end + 2;
  }
  // Text torn by interleaved writes would show up as an extra key or as a count below 300.
  ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads));
  for (const auto& [line, count] : seen) EXPECT_EQ(count, kLines) << line;
}

}  // namespace
}  // namespace qex
