/*
 * Runs the folder searches and DeleteFolderContents against a real directory tree through the
 * Win32 platform. The fixture builds a fresh tree before each test, the test calls the functions
 * through the file system seam, and the results are checked with direct Win32 calls, so a fault in
 * the seam cannot hide itself. The expected lists are compared in order, which makes the
 * deeper-first order part of what is tested.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/testing/win32_test_support.h"
#include "platform/win32/win32_platform.h"
#include "setup/system/file_searches.h"
#include "setup/system/file_utilities.h"

namespace qex {
namespace {

using Paths = std::vector<std::string>;

// True for folders as well as files. Windows reports the attributes of a junction itself here, so
// the answer for a link does not depend on its target.
bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A real tree: <root>\top.txt and <root>\a\mid.txt (both read-only), <root>\a\b\low.txt, and beside
// the root a folder "outside" with keep.txt.
class FolderTreeWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((root + "\\a").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((root + "\\a\\b").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(outside.c_str(), nullptr));
    // The files must be written before the next loop makes two of them read-only.
    for (const std::string& file : {root + "\\top.txt", root + "\\a\\mid.txt",
                                    root + "\\a\\b\\low.txt", outside + "\\keep.txt"}) {
      ASSERT_TRUE(platform::WriteTestFile(file));
    }
    for (const std::string& file : {root + "\\top.txt", root + "\\a\\mid.txt"}) {
      ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    }
  }

  // Members are initialised in this order: root and outside are built from temp, and seams comes
  // from win32, so neither temp nor win32 may move below its users.
  platform::TempFolder temp{"qex_tree"};
  const std::string root = temp.path() + "root";
  const std::string outside = temp.path() + "outside";
  platform::Win32Platform win32;
  platform::Platform seams = win32.Seams();
};

TEST_F(FolderTreeWin32Test, SearchesListDeeperFilesFirst) {
  const Paths files{root + "\\a\\b\\low.txt", root + "\\a\\mid.txt", root + "\\top.txt"};
  EXPECT_EQ(ListFiles(*seams.file_system, root + "\\*.txt", true), files);
  EXPECT_EQ(FindFilesRecursive(*seams.file_system, root + "\\*.txt", true), files);
  // Without recursion the pattern *.* matches folder "a" too, yet the file search must leave it
  // out.
  EXPECT_EQ(ListFiles(*seams.file_system, root + "\\*.*", false), Paths{root + "\\top.txt"});
  // A subfolder comes before its parent, so a caller can remove the folders in list order.
  EXPECT_EQ(ListSubfolders(*seams.file_system, root, true), (Paths{root + "\\a\\b", root + "\\a"}));

  Paths short_paths =
      FindFilesShortPaths(*seams.file_system, *seams.locale, root + "\\*.txt", true);
  ASSERT_EQ(short_paths.size(), 3u);
  // Short names depend on the volume, so the test asks that the paths resolve and does not compare
  // their text.
  for (const std::string& path : short_paths) EXPECT_TRUE(Exists(path)) << path;
}

TEST_F(FolderTreeWin32Test, DeleteFolderContents) {
  DeleteFolderContents(*seams.file_system, root, false);
  EXPECT_FALSE(Exists(root + "\\top.txt"));
  EXPECT_TRUE(Exists(root + "\\a\\mid.txt"));

  // The trailing backslash must give the same result as none. mid.txt is read-only, and "a" can go
  // only once that file has been deleted.
  DeleteFolderContents(*seams.file_system, root + "\\", true);
  EXPECT_TRUE(Exists(root));
  EXPECT_FALSE(Exists(root + "\\a"));
}

TEST_F(FolderTreeWin32Test, JunctionsAreNotFollowed) {
  if (!platform::CreateFolderJunction(root + "\\link", outside)) {
    GTEST_SKIP() << "the file system makes no junctions";
  }
  // Following the link would add link\keep.txt and make the count 4.
  EXPECT_EQ(ListFiles(*seams.file_system, root + "\\*.txt", true).size(), 3u);
  EXPECT_EQ(ListSubfolders(*seams.file_system, root, true),
            (Paths{root + "\\a\\b", root + "\\a", root + "\\link"}));
  DeleteFolderContents(*seams.file_system, root, true);
  // The link itself is removed, while the file behind it must survive.
  EXPECT_FALSE(Exists(root + "\\link"));
  EXPECT_TRUE(Exists(outside + "\\keep.txt"));
}

}  // namespace
}  // namespace qex
