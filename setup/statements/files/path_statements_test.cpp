/*
 * Runs the path statements as short scripts against a fake file system and compares the variable
 * each one leaves. Conversion and extraction replace a path in place, so their tables hand the
 * path in as the command-line property P and read P back. The existence and disk space tables put
 * the path into the statement itself and get the value of T from Trace().
 */
#include "setup/statements/files/path_statements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using PathStatementsTest = ScriptTest;

TEST_F(PathStatementsTest, ConvertPathTable) {
  fake.file_system.folders.insert("C:\\media\\Long Folder");
  fake.file_system.files["C:\\media\\Long Folder\\Read Me.txt"] = "x";
  // Only this path has a short form. A path that does not exist gives empty text when the short
  // form is asked for, but comes back as given for the long form.
  fake.file_system.short_paths["C:\\media\\Long Folder\\Read Me.txt"] =
      "C:\\media\\LONGFO~1\\README~1.TXT";
  struct Case {
    std::string path, short_form, expected;
  };
  // Doubled backslashes are reduced before the lookup, so the second row finds the same entry as
  // the first.
  const std::vector<Case> cases = {
      {"C:\\media\\Long Folder\\Read Me.txt", "TRUE", "C:\\media\\LONGFO~1\\README~1.TXT"},
      {"C:\\media\\\\Long Folder\\\\Read Me.txt", "TRUE", "C:\\media\\LONGFO~1\\README~1.TXT"},
      {"C:\\media\\missing.txt", "TRUE", ""},
      {"C:\\media\\Long Folder\\Read Me.txt", "FALSE", "C:\\media\\Long Folder\\Read Me.txt"},
      // Quotes and a trailing backslash go; a missing last component keeps the path as given.
      {"\"C:\\media\\Long Folder\\\"", "FALSE", "C:\\media\\Long Folder"},
      {"C:\\media\\Long Folder\\gone.txt", "FALSE", "C:\\media\\Long Folder\\gone.txt"},
      {"C:", "FALSE", "C:"},
  };
  for (const Case& c : cases) {
    Load({"Convert Path|P|" + c.short_form});
    ctx.CommandLineProperties = {"P", c.path};
    Run();
    EXPECT_EQ(Var("P"), c.expected) << c.path << " " << c.short_form;
  }
}

TEST_F(PathStatementsTest, ExtractPathTable) {
  struct Case {
    std::string path, part, expected;
  };
  // Expanding the path reduces doubled backslashes but keeps the leading pair of a network path;
  // only part 6 takes that away. Part 7 names no part and gives the whole path.
  const std::vector<Case> cases = {
      {"C:\\a\\b\\setup.tar.gz", "0", "setup.tar.gz"},
      {"C:\\a\\b\\setup.tar.gz", "1", "setup.tar"},
      {"C:\\a\\b\\setup.tar.gz", "2", "gz"},
      {"C:\\a\\b\\setup.tar.gz", "3", "C:\\a\\b\\"},
      {"C:\\a\\b\\setup.tar.gz", "4", "C:\\a\\"},
      {"C:\\a\\b\\setup.tar.gz", "5", "C:\\"},
      {"C:\\a\\\\b\\\\f.txt", "3", "C:\\a\\b\\"},
      {"\\\\server\\share\\dir\\f.txt", "5", "\\\\server\\share\\"},
      {"\\\\server\\share\\dir\\f.txt", "6", "\\server\\share\\dir\\f.txt"},
      {"\\\\server\\share\\dir\\f.txt", "7", "\\\\server\\share\\dir\\f.txt"},
      {"f.txt", "3", ""},
      {"f.txt", "5", ""},
      {"$DIR$\\f.txt", "3", "C:\\media\\"},
  };
  for (const Case& c : cases) {
    // DIR serves the last row: $EXEDIR$ is "C:\media\", so "$DIR$\f.txt" expands to
    // "C:\media\\f.txt", and its folder is "C:\media\" once the pair is reduced.
    Load({"Set Variable|DIR|$EXEDIR$", "Extract Path|P|" + c.part});
    ctx.CommandLineProperties = {"P", c.path};
    Run();
    EXPECT_EQ(Var("P"), c.expected) << c.path << " part " << c.part;
  }
}

TEST_F(PathStatementsTest, ExtractPathPartThatIsNoNumberFailsTheStatement) {
  // "last" is no number: the path stays whole and the third statement does not run.
  EXPECT_EQ(Trace({"Set Variable|T|C:\\a\\b.txt", "Extract Path|T|last", "Set Variable|T|on"}),
            "C:\\a\\b.txt");
  EXPECT_EQ(ctx.ExitCode, 11);
}

TEST_F(PathStatementsTest, DoesFileFolderExistTable) {
  fake.file_system.folders.insert("C:\\media\\sub");
  fake.file_system.files["C:\\media\\sub\\f.txt"] = "x";
  struct Case {
    std::string path, file, expected;
  };
  // $EXEDIR$ ends in a backslash, so "sub" follows it directly.
  const std::vector<Case> cases = {
      {"$EXEDIR$sub\\f.txt", "TRUE", "TRUE"},      {"C:\\media\\\\sub\\\\f.txt", "TRUE", "TRUE"},
      {"C:\\media\\sub", "TRUE", "FALSE"},         {"C:\\media\\sub", "FALSE", "TRUE"},
      {"C:\\media\\sub\\f.txt", "FALSE", "FALSE"}, {"C:\\media\\missing.txt", "TRUE", "FALSE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Trace({"Does File/Folder Exist|T|" + c.path + "|" + c.file}), c.expected)
        << c.path << " " << c.file;
  }
}

TEST_F(PathStatementsTest, CheckDiskSpaceTable) {
  // Both sizes are above 4294967295, so a result cut to 32 bits would show.
  fake.file_system.free_bytes["D:"] = 5000000000;
  fake.file_system.total_bytes["D:"] = 9000000000;
  struct Case {
    std::string folder, free, expected;
  };
  // The folder is reduced to its drive: "D:\\data" is looked up as "D:". Drive E is not in the
  // fakes and gives 0 for both questions.
  const std::vector<Case> cases = {
      {"D:\\\\data", "TRUE", "5000000000"},
      {"D:\\", "FALSE", "9000000000"},
      {"E:\\", "TRUE", "0"},
      {"E:\\", "FALSE", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Trace({"Check Disk Space|$T$|" + c.folder + "|" + c.free}), c.expected)
        << c.folder << " " << c.free;
  }
}

}  // namespace
}  // namespace qex
