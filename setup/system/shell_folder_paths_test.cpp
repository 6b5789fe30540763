/*
 * Checks how folder paths are found when the ANSI text is usable, when it has lost a character,
 * and when the folder doesn't exist. The fakes map folder numbers, item lists and wide paths to
 * prepared answers, so each test decides which step of the fallback succeeds. Further tests cover
 * the program files folders per registry view and the folder picker.
 */
#include "setup/system/shell_folder_paths.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/context/run_context.h"

namespace qex {
namespace {

constexpr int kCsidlAppData = 0x1A;

class ShellFolderPathsTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  platform::FakeFileSystem& fs = fake.file_system;
  platform::FakeShellFolders& shell = fake.shell_folders;
  RunContext ctx{fake.Seams()};
};

TEST_F(ShellFolderPathsTest, AnsiPathWhenItNamesTheFolder) {
  fs.CreateFolderTree("C:\\Users\\Ann\\AppData");
  shell.folders[kCsidlAppData] = "C:\\Users\\Ann\\AppData";
  std::string path;
  EXPECT_TRUE(GetShellFolderPath(fake.Seams(), kCsidlAppData, path));
  EXPECT_EQ(path, "C:\\Users\\Ann\\AppData");
  EXPECT_EQ(GetSpecialFolderPath(ctx, kCsidlAppData), "C:\\Users\\Ann\\AppData\\");
  // No folder is set up for 0x05, so both the ANSI and the wide lookup come back empty. The path
  // left by the earlier call must be cleared, and the backslash form must stay empty rather than
  // become "\".
  EXPECT_FALSE(GetShellFolderPath(fake.Seams(), 0x05, path));
  EXPECT_EQ(path, "");
  EXPECT_EQ(GetSpecialFolderPath(ctx, 0x05), "");
}

TEST_F(ShellFolderPathsTest, ShortWidePathWhenTheAnsiPathCannotHoldTheName) {
  // Only the short name exists as a folder. The "?" in the ANSI path forces the wide lookup, whose
  // result the fake maps to this short path.
  fs.CreateFolderTree("C:\\Users\\ZOFIA~1");
  shell.folders[kCsidlAppData] = "C:\\Users\\Zo?ia";
  shell.wide_folders[kCsidlAppData] = u"C:\\Users\\Zo\u015Bia";
  fs.wide_short_paths[u"C:\\Users\\Zo\u015Bia"] = "C:\\Users\\ZOFIA~1";
  std::string path;
  EXPECT_TRUE(GetShellFolderPath(fake.Seams(), kCsidlAppData, path));
  EXPECT_EQ(path, "C:\\Users\\ZOFIA~1");

  // A folder that does not exist yet has no short form: the ANSI path stands.
  shell.folders[0x1C] = "C:\\Users\\Ann\\Local";
  shell.wide_folders[0x1C] = u"C:\\Users\\Ann\\Local";
  // The missing folder triggers the wide lookup, but no short path is registered for it. The call
  // still succeeds because an ANSI path was given.
  EXPECT_TRUE(GetShellFolderPath(fake.Seams(), 0x1C, path));
  EXPECT_EQ(path, "C:\\Users\\Ann\\Local");
}

TEST_F(ShellFolderPathsTest, ItemListsFallBackToTheWidePathOnTheNtFamilyOnly) {
  int item = 0;
  // The address serves only as a lookup key in the fake's maps; the list's content plays no part.
  platform::ItemIdList list = &item;
  fs.CreateFolderTree("C:\\D\\ZOFIA~1");
  shell.id_list_paths[list] = "C:\\D\\Zo?ia";
  shell.wide_id_list_paths[list] = u"C:\\D\\Zo\u015Bia";
  fs.wide_short_paths[u"C:\\D\\Zo\u015Bia"] = "C:\\D\\ZOFIA~1";
  std::string buffer;
  EXPECT_TRUE(PathFromIDListSafe(fake.Seams(), list, buffer));
  EXPECT_EQ(buffer, "C:\\D\\ZOFIA~1");
  // Outside the NT family the ANSI text is returned as it is, so the same list now gives the path
  // with "?" although a short path is registered.
  fake.system_info.windows_nt = false;
  EXPECT_TRUE(PathFromIDListSafe(fake.Seams(), list, buffer));
  EXPECT_EQ(buffer, "C:\\D\\Zo?ia");
  EXPECT_FALSE(PathFromIDListSafe(fake.Seams(), nullptr, buffer));
}

TEST_F(ShellFolderPathsTest, ProgramFilesComeFromTheRegistryViewOfThePackage) {
  // Each key pairs a value name with view bits: 0 for no view, 0x200 for the 32-bit and 0x100 for
  // the 64-bit view. The entries line up by index with `folders` below, so both lists must keep
  // the same order.
  const std::pair<std::string, uint32_t> values[] = {{"ProgramFilesDir", 0},
                                                     {"ProgramFilesDir", 0x200},
                                                     {"ProgramFilesDir", 0x100},
                                                     {"CommonFilesDir", 0x100}};
  const char* folders[] = {"C:\\PF", "C:\\PF (x86)", "C:\\PF64", "C:\\PF64\\Common"};
  for (size_t i = 0; i < 4; ++i) shell.current_version_folders[values[i]] = folders[i];
  struct Case {
    bool wow64;
    const char* platform;
    int csidl;
    const char* expected;
  };
  const Case cases[] = {
      {false, "Win32", kCsidlProgramFiles, "C:\\PF\\"},
      {false, "x64", kCsidlProgramFiles, "C:\\PF\\"},
      {true, "Win32", kCsidlProgramFiles, "C:\\PF (x86)\\"},
      {true, "x64", kCsidlProgramFiles, "C:\\PF64\\"},
      {true, "ia64", kCsidlProgramFilesCommon, "C:\\PF64\\Common\\"},
  };
  for (const Case& c : cases) {
    fake.system_info.wow64 = c.wow64;
    ctx.Views.PackagePlatform = c.platform;
    EXPECT_EQ(GetSpecialFolderPath(ctx, c.csidl), c.expected) << c.wow64 << c.platform;
  }
  // Without the value the shell's own folder is taken.
  fs.CreateFolderTree("C:\\Shell PF");
  shell.folders[kCsidlProgramFiles] = "C:\\Shell PF";
  fake.system_info.wow64 = false;
  // With the registry values gone the lookup moves on to the shell, whose ANSI path is accepted
  // because that folder was created above.
  shell.current_version_folders.clear();
  EXPECT_EQ(GetSpecialFolderPath(ctx, kCsidlProgramFiles), "C:\\Shell PF\\");
}

TEST_F(ShellFolderPathsTest, BrowseForFolder) {
  // A recognisable start value shows that a picker closed without a choice leaves the caller's
  // folder untouched.
  std::string folder = "unchanged";
  EXPECT_FALSE(BrowseForFolder(fake.ui, "Pick", "C:\\Root", folder, 42));
  EXPECT_EQ(folder, "unchanged");
  EXPECT_EQ(fake.ui.browse_title, "Pick");
  EXPECT_EQ(fake.ui.browse_root, "C:\\Root");
  EXPECT_EQ(fake.ui.browse_owner, 42u);
  fake.ui.picked_folder = "C:\\Root\\Sub";
  EXPECT_TRUE(BrowseForFolder(fake.ui, "Pick", "", folder, 0));
  EXPECT_EQ(folder, "C:\\Root\\Sub");
}

}  // namespace
}  // namespace qex
