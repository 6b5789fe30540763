/*
 * Checks the file and folder helpers against an in-memory file system. Each test fills the maps of
 * the fake (files, folders, attributes, short and long paths), calls the helpers through the
 * seams, and then reads the same maps to see what changed. Failures are staged by naming a path in
 * failing_paths or by leaving an entry out.
 */
#include "setup/system/file_utilities.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

class FileUtilitiesTest : public ::testing::Test {
 protected:
  // C:\t holds a.txt (read-only), b.txt, sub\c.txt, sub\deep\d.txt and a junction link whose
  // target's file shows below it.
  void MakeTree() {
    fs.CreateFolderTree("C:\\t\\sub\\deep");
    fs.CreateFolderTree("C:\\t\\link");
    // In the fake the link is an ordinary folder with the reparse attribute, so target.txt below
    // it stands for the contents of the target.
    fs.file_attributes["C:\\t\\link"] = platform::kFileAttributeReparsePoint;
    for (const char* file : {"C:\\t\\a.txt", "C:\\t\\b.txt", "C:\\t\\sub\\c.txt",
                             "C:\\t\\sub\\deep\\d.txt", "C:\\t\\link\\target.txt"}) {
      fs.files[file] = "x";
    }
    fs.file_attributes["C:\\t\\a.txt"] = platform::kFileAttributeReadOnly;
  }

  platform::FakePlatform fake;
  // Refers into fake, so fake must be declared first. Changes made through fs are seen by the code
  // under test.
  platform::FakeFileSystem& fs = fake.file_system;
  platform::Platform seams = fake.Seams();
};

TEST_F(FileUtilitiesTest, DeleteFolderContentsWithoutRecursionKeepsSubfolders) {
  MakeTree();
  DeleteFolderContents(*seams.file_system, "C:\\t", false);
  EXPECT_FALSE(fs.files.contains("C:\\t\\a.txt"));  // read-only, still deleted
  EXPECT_FALSE(fs.files.contains("C:\\t\\b.txt"));
  EXPECT_TRUE(fs.files.contains("C:\\t\\sub\\c.txt"));
  EXPECT_TRUE(fs.files.contains("C:\\t\\sub\\deep\\d.txt"));
  EXPECT_TRUE(fs.folders.contains("C:\\t\\sub"));
  // Without recursion even a link stays, though removing it would not need a descent.
  EXPECT_TRUE(fs.folders.contains("C:\\t\\link"));
}

TEST_F(FileUtilitiesTest, DeleteFolderContentsWithRecursionRemovesLinksNotTheirTargets) {
  MakeTree();
  // The trailing backslash must not lead to doubled separators in the paths built from it.
  DeleteFolderContents(*seams.file_system, "C:\\t\\", true);
  EXPECT_TRUE(fs.folders.contains("C:\\t"));
  for (const char* gone : {"C:\\t\\sub", "C:\\t\\sub\\deep", "C:\\t\\link"}) {
    EXPECT_FALSE(fs.folders.contains(gone)) << gone;
  }
  // Of the five files only the one behind the link is left, which shows that the deletion never
  // entered the link.
  EXPECT_EQ(fs.files.size(), 1u);
  EXPECT_TRUE(fs.files.contains("C:\\t\\link\\target.txt"));
}

TEST_F(FileUtilitiesTest, DeleteFolderContentsGoesOnPastFailures) {
  MakeTree();
  // One file that cannot be deleted keeps its own folder alive, but its sibling folder "deep" and
  // the files further up must still go.
  fs.failing_paths.insert("C:\\t\\sub\\c.txt");
  DeleteFolderContents(*seams.file_system, "C:\\t", true);
  EXPECT_TRUE(fs.folders.contains("C:\\t\\sub"));  // not empty, so not removed
  EXPECT_FALSE(fs.folders.contains("C:\\t\\sub\\deep"));
  EXPECT_FALSE(fs.files.contains("C:\\t\\b.txt"));
  // There is nothing to check afterwards: a missing folder has to be passed over without an
  // exception.
  DeleteFolderContents(*seams.file_system, "C:\\missing", true);
}

TEST_F(FileUtilitiesTest, ScheduleDeleteOnReboot) {
  fs.files["C:\\Program Files\\locked.dll"] = "";
  EXPECT_TRUE(ScheduleDeleteOnReboot(seams, "C:\\Program Files\\locked.dll"));
  // On Windows NT the long path is recorded as given and no ini file is touched.
  EXPECT_EQ(fs.deletes_on_restart, std::vector<std::string>{"C:\\Program Files\\locked.dll"});
  EXPECT_TRUE(fs.ini_values.empty());

  // Windows 9x lists the short path in wininit.ini.
  fake.system_info.windows_nt = false;
  // The fake gives a short path for the entries listed here, so "C:\none.dll" below has none and
  // the call reports false.
  fs.short_paths["C:\\Program Files\\locked.dll"] = "C:\\PROGRA~1\\locked.dll";
  EXPECT_TRUE(ScheduleDeleteOnReboot(seams, "C:\\Program Files\\locked.dll"));
  EXPECT_EQ(fs.ini_values["C:\\WINDOWS\\wininit.ini|Rename|NUL"], "C:\\PROGRA~1\\locked.dll");
  EXPECT_FALSE(ScheduleDeleteOnReboot(seams, "C:\\none.dll"));
  // Still the single entry from the NT call, so the 9x branch did not use the restart list.
  EXPECT_EQ(fs.deletes_on_restart.size(), 1u);
}

TEST_F(FileUtilitiesTest, SmallQueries) {
  fs.files["C:\\f.txt"] = "";
  fs.CreateFolderTree("C:\\d");
  EXPECT_TRUE(WideFileExists(*seams.file_system, u"C:\\f.txt"));
  // A folder exists at this path, but it does not count as a file.
  EXPECT_FALSE(WideFileExists(*seams.file_system, u"C:\\d"));
  EXPECT_FALSE(WideFileExists(*seams.file_system, u"C:\\none"));

  // Larger than 4,294,967,295, so a result squeezed through 32 bits would show up.
  fs.free_bytes["C:"] = 5'000'000'000;
  fs.free_bytes["\\\\srv\\share"] = 7;
  EXPECT_EQ(GetDriveFreeSpace(*seams.file_system, "C:\\Program Files\\x"), 5'000'000'000u);
  EXPECT_EQ(GetDriveFreeSpace(*seams.file_system, "\\\\srv\\share\\dir\\x"), 7u);
  // No free space is set for D:, so the query fails and gives 0.
  EXPECT_EQ(GetDriveFreeSpace(*seams.file_system, "D:\\x"), 0u);

  EXPECT_TRUE(ForceDirectoriesAnsi(*seams.file_system, "C:\\new\\deeper\\"));
  // The folder is stored without the trailing backslash it was asked for with.
  EXPECT_TRUE(fs.folders.contains("C:\\new\\deeper"));
  EXPECT_EQ(fs.ansi_switches, 1);

  SetNtfsCompression(*seams.file_system, "C:\\d", true);
  SetNtfsCompression(*seams.file_system, "C:\\none", true);
  // The missing path leaves no entry behind.
  EXPECT_EQ(fs.compressed, (std::map<std::string, bool>{{"C:\\d", true}}));

  fs.long_paths[u"C:\\LONGFI~1.TXT"] = u"C:\\f.txt";
  EXPECT_EQ(GetLongPathWide(*seams.file_system, u"C:\\LONGFI~1.TXT", false), u"C:\\f.txt");
  // With the check the result is the name found, not the full path.
  EXPECT_EQ(GetLongPathWide(*seams.file_system, u"C:\\LONGFI~1.TXT", true), u"f.txt");
  // The long form is known but no such file exists, so the checked call comes back empty.
  fs.long_paths[u"C:\\GONE~1"] = u"C:\\gone";
  EXPECT_EQ(GetLongPathWide(*seams.file_system, u"C:\\GONE~1", true), u"");
  // Stands for a system without the long path function: the entry set above no longer helps.
  fs.long_path_function = false;
  EXPECT_EQ(GetLongPathWide(*seams.file_system, u"C:\\LONGFI~1.TXT", false), u"");

  // Byte 0x80 is the euro sign in code page 1252, so copying byte values straight to UTF-16 would
  // fail here.
  EXPECT_EQ(AnsiToWideCP(*seams.locale, "\x80", 1252), u"\u20AC");
  EXPECT_EQ(AnsiToWideCP(*seams.locale, "\xE9", 28591), u"\u00E9");
}

}  // namespace
}  // namespace qex
