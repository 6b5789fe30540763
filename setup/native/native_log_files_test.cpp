/*
 * Checks how the change-log set, four text files that together hold one entry per line number, is
 * parsed, appended to, rewritten and created. The table test hands texts straight to the parser,
 * while the fixture tests run the file calls against the in-memory file system of a fake platform.
 * Since an entry is spread over four files, much here is about sets whose files disagree. Open and
 * write failures are staged by putting a path into the fake's failing_paths and taking it out
 * again.
 */
#include "setup/native/native_log_files.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

using Contents = std::array<std::optional<std::string>, 4>;

// The contents are the elements, data, weight and bitness texts in that order, and nullopt stands
// for a missing file.
struct ParseCase {
  const char* name;
  Contents contents;
  bool ok;
  size_t entries;
  size_t warnings;
};

// One file lagging by a single line is taken as an entry still being written and is skipped with a
// warning, but a lag of two lines refuses the whole set. The weight "10" without a line end must
// not pass for a finished number: of two entries one is left, with two warnings.
TEST(NativeLogFilesTest, ParsesWholeEntriesAndSkipsATornLastOne) {
  const ParseCase cases[] = {
      {"missing files hold nothing", {}, true, 0, 0},
      {"two entries",
       {"Delete File\r\nDelete Folder\r\n", "C:\\a\r\nC:\\b\r\n", "1024\r\n1024\r\n",
        "Win32\r\nx64\r\n"},
       true,
       2,
       0},
      {"lines ended by LF alone", {"Delete File\n", "C:\\a\n", "1024\n", "Win32\n"}, true, 1, 0},
      {"elements line of the last entry not written yet",
       {"Delete File\r\n", "C:\\a\r\nC:\\b\r\n", "1024\r\n1024\r\n", "Win32\r\nWin32\r\n"},
       true,
       1,
       1},
      {"last line cut short in one file",
       {"Delete File\r\nDelete File\r\n", "C:\\a\r\nC:\\b\r\n", "1024\r\n10", "Win32\r\nWin32\r\n"},
       true,
       1,
       2},
      {"files differ by two entries",
       {"Delete File\r\n", "C:\\a\r\nC:\\b\r\nC:\\c\r\n", "1\r\n1\r\n1\r\n",
        "Win32\r\nWin32\r\nWin32\r\n"},
       false,
       0,
       0},
      {"weight no number", {"Delete File\r\n", "C:\\a\r\n", "heavy\r\n", "Win32\r\n"}, false, 0, 0},
      {"negative weight", {"Delete File\r\n", "C:\\a\r\n", "-5\r\n", "Win32\r\n"}, false, 0, 0},
      {"unknown platform", {"Delete File\r\n", "C:\\a\r\n", "1\r\n", "arm\r\n"}, false, 0, 0},
      {"empty inverse name", {"\r\n", "C:\\a\r\n", "1\r\n", "Win32\r\n"}, false, 0, 0},
      {"binary garbage", {std::string("\0\xff\r\n\x01", 5), "\n\n\n", "", "x"}, false, 0, 0},
  };
  for (const ParseCase& c : cases) {
    // A new list for each case, so that warnings of one case cannot be counted in the next.
    std::vector<std::string> warnings;
    const NativeLogRead read = ParseNativeLogs(c.contents, warnings);
    EXPECT_EQ(read.ok, c.ok) << c.name;
    EXPECT_EQ(read.entries.size(), c.entries) << c.name;
    // The number of warnings matters only for a set that reads; a refused set must explain itself
    // in problem instead.
    if (c.ok) {
      EXPECT_EQ(warnings.size(), c.warnings) << c.name;
    } else {
      EXPECT_FALSE(read.problem.empty()) << c.name;
    }
  }
}

TEST(NativeLogFilesTest, RefusesAFileTooLong) {
  Contents contents;
  // One byte past the limit in a single file is enough. The other three are missing, which alone
  // would be accepted.
  contents[0] = std::string(kNativeLogMaxFileBytes + 1, 'a');
  std::vector<std::string> warnings;
  EXPECT_FALSE(ParseNativeLogs(contents, warnings).ok);
}

class NativeLogFilesOnDiskTest : public testing::Test {
 protected:
  // ctx takes the seams of fake, so fake has to stay declared before it: members are built in the
  // order of declaration.
  NativeLogFilesOnDiskTest() : ctx(fake.Seams()) {}
  platform::FakePlatform fake;
  RunContext ctx;
  const std::string base = "C:\\Cache\\pkg\\product";
};

TEST_F(NativeLogFilesOnDiskTest, AppendedEntriesReadBackInOrder) {
  const std::vector<NativeLogEntry> first = {{"Delete File", "C:\\a b.txt", 1024, "Win32"}};
  const std::vector<NativeLogEntry> second = {
      {"Delete Registry", "-2147483646,SOFTWARE\\A,Name", 512, "x64"},
      {"Delete Folder", "C:\\x\\y,C:\\x", 2048, "Win32"}};
  // Nothing has created the folder yet, so the first append has to do it.
  ASSERT_TRUE(AppendNativeLogEntries(ctx, base, first));
  ASSERT_TRUE(AppendNativeLogEntries(ctx, base, second));
  EXPECT_TRUE(fake.file_system.folders.contains("C:\\Cache\\pkg"));
  EXPECT_EQ(fake.file_system.files.at(base + ".native.weight.log"), "1024\r\n512\r\n2048\r\n");
  const NativeLogRead read = ReadNativeLogs(ctx, base);
  ASSERT_TRUE(read.ok);
  std::vector<NativeLogEntry> all = first;
  all.insert(all.end(), second.begin(), second.end());
  EXPECT_EQ(read.entries, all);

  // Writing replaces the set instead of adding to it: of the three entries only the first is left,
  // and no temporary "~new" file may stay behind.
  ASSERT_TRUE(WriteNativeLogFiles(ctx, base, first));
  EXPECT_EQ(ReadNativeLogs(ctx, base).entries, first);
  EXPECT_FALSE(fake.file_system.files.contains(base + ".native.data.log.~new"));
}

TEST_F(NativeLogFilesOnDiskTest, HeldFilesTakeEachEntryWholeWithoutOpeningAgain) {
  const NativeLogEntry first = {"Delete File", "C:\\a.txt", 1024, "Win32"};
  const NativeLogEntry second = {"Delete File", "C:\\b.txt", 1024, "Win32"};
  const std::string elements = base + ".native.elements.log";
  {
    // The scope around this object matters: holding ends with its destructor, and the last check
    // below relies on that.
    const HeldNativeLogFiles held(ctx);
    ASSERT_TRUE(AppendNativeLogEntries(ctx, base, {first}));
    // Each entry is in the files when the call returns, as a crash would leave them.
    EXPECT_EQ(fake.file_system.files.at(elements), "Delete File\r\n");
    // The files are not opened again for the next entry.
    fake.file_system.failing_paths.insert(elements);
    ASSERT_TRUE(AppendNativeLogEntries(ctx, base, {second}));
    EXPECT_EQ(fake.file_system.files.at(elements), "Delete File\r\nDelete File\r\n");
    fake.file_system.failing_paths.erase(elements);
    EXPECT_EQ(ReadNativeLogs(ctx, base).entries, (std::vector<NativeLogEntry>{first, second}));
    // Reading closed them: the next entry opens them again.
    fake.file_system.failing_paths.insert(elements);
    EXPECT_FALSE(AppendNativeLogEntries(ctx, base, {second}));
    fake.file_system.failing_paths.erase(elements);
    // Rewritten files take the next entries after what they hold now.
    ASSERT_TRUE(AppendNativeLogEntries(ctx, base, {second}));
    // The files hold first, second, second at this point and are open from the append before. The
    // rewrite cuts them to first, so the next append must give first, second.
    ASSERT_TRUE(WriteNativeLogFiles(ctx, base, {first}));
    ASSERT_TRUE(AppendNativeLogEntries(ctx, base, {second}));
    EXPECT_EQ(ReadNativeLogs(ctx, base).entries, (std::vector<NativeLogEntry>{first, second}));
  }
  // Without holding, each call opens the files itself.
  fake.file_system.failing_paths.insert(elements);
  EXPECT_FALSE(AppendNativeLogEntries(ctx, base, {second}));
}

// The last argument asks for the set to be created when it is missing, so the second check makes
// the files that the third one finds.
TEST_F(NativeLogFilesOnDiskTest, ExistOnlyAsAWholeSet) {
  fake.file_system.folders.insert("C:\\Cache\\pkg");
  EXPECT_FALSE(NativeLogsExist(ctx, base, false));
  EXPECT_TRUE(NativeLogsExist(ctx, base, true));
  EXPECT_TRUE(NativeLogsExist(ctx, base, false));
  fake.file_system.files.erase(base + ".native.bitness.log");
  // With three of the four files present, creation is refused as well: an empty fourth file would
  // not match the lines in the others.
  EXPECT_FALSE(NativeLogsExist(ctx, base, true));
  EXPECT_FALSE(fake.file_system.files.contains(base + ".native.bitness.log"));

  // A set that cannot be made whole leaves no part behind.
  const std::string other = "C:\\Cache\\pkg\\other";
  fake.file_system.failing_paths.insert(other + ".native.weight.log");
  EXPECT_FALSE(NativeLogsExist(ctx, other, true));
  EXPECT_FALSE(fake.file_system.files.contains(other + ".native.elements.log"));
}

}  // namespace
}  // namespace qex
