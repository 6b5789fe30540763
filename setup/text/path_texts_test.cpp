/*
 * Checks the path functions against tables in which one path is run through related functions
 * together. The rows concentrate on places where a simple text search would cut wrongly: dots in
 * folder names, repeated extensions, drives without a "\" and doubled backslashes.
 */
#include "setup/text/path_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace qex {
namespace {

TEST(PathTextsTest, Backslashes) {
  struct Case {
    const char* path;
    const char* added;
    const char* removed;
  };
  // The last row ends with two backslashes: adding leaves both, removing takes just one.
  const Case cases[] = {
      {"", "", ""},
      {"C:\\", "C:\\", "C:"},
      {"C:\\a", "C:\\a\\", "C:\\a"},
      {"C:\\a\\\\", "C:\\a\\\\", "C:\\a\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddBackslash(c.path), c.added) << c.path;
    EXPECT_EQ(RemoveBackslash(c.path), c.removed) << c.path;
  }
}

TEST(PathTextsTest, NamesAndExtensions) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* stem;
    const char* extension;
  };
  // "C:name.ini" is cut at the colon, and ".hidden" is all extension, which leaves an empty stem.
  const Case cases[] = {
      {"C:\\a\\setup.exe", "C:\\a\\", "setup.exe", "setup", "exe"},
      // The name holds its extension twice: only the trailing one goes.
      {"C:\\a\\exe.exe", "C:\\a\\", "exe.exe", "exe", "exe"},
      {"C:\\a\\b.txt.txt", "C:\\a\\", "b.txt.txt", "b.txt", "txt"},
      // A dot in a folder name is not an extension.
      {"C:\\a.b\\readme", "C:\\a.b\\", "readme", "readme", ""},
      {"C:name.ini", "C:", "name.ini", "name", "ini"},
      {"plain", "", "plain", "plain", ""},
      {"C:\\a\\.hidden", "C:\\a\\", ".hidden", "", "hidden"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractFileNameNoExt(c.path), c.stem) << c.path;
    EXPECT_EQ(ExtensionWithoutDot(c.path), c.extension) << c.path;
  }
}

TEST(PathTextsTest, QuotesAndNumbers) {
  // The quote in the middle goes as well, not just the enclosing pair.
  EXPECT_EQ(RemoveQuotes("\"C:\\a b\\\"x\""), "C:\\a b\\x");
  EXPECT_EQ(DequoteFolder("\"C:\\a b\\\""), "C:\\a b");
  EXPECT_EQ(DequoteFolder(""), "");
  EXPECT_EQ(DequoteFolder("\"\""), "");
  // The smallest value has no positive counterpart in 64 bits, so negating it before printing
  // would overflow.
  EXPECT_EQ(Int64ToText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(Int64ToText(5000000000), "5000000000");
}

}  // namespace
}  // namespace qex
