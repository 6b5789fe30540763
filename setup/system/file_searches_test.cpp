/*
 * Checks the order and content of the searches on one small fake tree. The expected lists are
 * compared element by element, so a change in the walking order fails as surely as a missing path.
 * No list holds 5.txt, which shows that the link s is not entered.
 */
#include "setup/system/file_searches.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

using Paths = std::vector<std::string>;

class FileSearchesTest : public ::testing::Test {
 protected:
  // C:\r holds 1.txt, x.log, a\2.txt, a\aa\3.txt, b\4.txt and a symbolic link s whose target
  // shows 5.txt below it.
  FileSearchesTest() {
    fs.CreateFolderTree("C:\\r\\a\\aa");
    fs.CreateFolderTree("C:\\r\\b");
    fs.CreateFolderTree("C:\\r\\s");
    fs.file_attributes["C:\\r\\s"] = platform::kFileAttributeReparsePoint;
    for (const char* file : {"C:\\r\\1.txt", "C:\\r\\x.log", "C:\\r\\a\\2.txt",
                             "C:\\r\\a\\aa\\3.txt", "C:\\r\\b\\4.txt", "C:\\r\\s\\5.txt"}) {
      fs.files[file] = "";
    }
  }

  platform::FakePlatform fake;
  // A reference into `fake`, so it must stay declared after it.
  platform::FakeFileSystem& fs = fake.file_system;
  platform::Platform seams = fake.Seams();
};

TEST_F(FileSearchesTest, FilesOfSubfoldersComeFirst) {
  const Paths recursive{"C:\\r\\a\\aa\\3.txt", "C:\\r\\a\\2.txt", "C:\\r\\b\\4.txt",
                        "C:\\r\\1.txt"};
  EXPECT_EQ(ListFiles(*seams.file_system, "C:\\r\\*.txt", true), recursive);
  EXPECT_EQ(FindFilesRecursive(*seams.file_system, "C:\\r\\*.txt", true), recursive);
  EXPECT_EQ(ListFiles(*seams.file_system, "C:\\r\\*.txt", false), Paths{"C:\\r\\1.txt"});
  // x.log comes in only with the mask *.*, and the folders a, b and s, which match it too, are
  // left out.
  EXPECT_EQ(ListFiles(*seams.file_system, "C:\\r\\*.*", false),
            (Paths{"C:\\r\\1.txt", "C:\\r\\x.log"}));
  EXPECT_EQ(ListFiles(*seams.file_system, "C:\\missing\\*.*", true), Paths{});
}

TEST_F(FileSearchesTest, SubfoldersAfterTheirOwn) {
  EXPECT_EQ(ListSubfolders(*seams.file_system, "C:\\r", false),
            (Paths{"C:\\r\\a", "C:\\r\\b", "C:\\r\\s"}));
  // The folder is given with a trailing backslash here and without one above; both forms give the
  // same kind of paths. The link s is listed although it is not walked.
  EXPECT_EQ(ListSubfolders(*seams.file_system, "C:\\r\\", true),
            (Paths{"C:\\r\\a\\aa", "C:\\r\\a", "C:\\r\\b", "C:\\r\\s"}));
  EXPECT_EQ(ListSubfolders(*seams.file_system, "C:\\missing", true), Paths{});
}

TEST_F(FileSearchesTest, ShortPathsThroughTheWideSearch) {
  // Files without an entry here come back under their own path, as 3.txt and 4.txt do below.
  fs.short_paths["C:\\r\\a\\2.txt"] = "C:\\r\\a\\2~1.TXT";
  // A name outside the ANSI code page: only the wide search sees it as it is.
  fs.wide_short_paths[u"C:\\r\\1.txt"] = "C:\\r\\ONE~1.TXT";
  EXPECT_EQ(
      FindFilesShortPaths(*seams.file_system, *seams.locale, "C:\\r\\*.txt", true),
      (Paths{"C:\\r\\a\\aa\\3.txt", "C:\\r\\a\\2~1.TXT", "C:\\r\\b\\4.txt", "C:\\r\\ONE~1.TXT"}));
  // Without `recurse` only the folder in the pattern is searched.
  EXPECT_EQ(FindFilesShortPaths(*seams.file_system, *seams.locale, "C:\\r\\b\\*.txt", false),
            Paths{"C:\\r\\b\\4.txt"});
}

}  // namespace
}  // namespace qex
