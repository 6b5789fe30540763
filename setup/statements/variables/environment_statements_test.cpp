/*
 * Runs both environment statements as scripts against a fake system and file system, and checks
 * the text left in variable T. T is often preset to "unchanged", so an expected empty text proves
 * that the statement overwrote it.
 */
#include "setup/statements/variables/environment_statements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error_codes.h"
#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using EnvironmentStatementsTest = ScriptTest;

TEST_F(EnvironmentStatementsTest, GetEnvironmentTable) {
  fake.system_info.environment = {{"Path", "C:\\Windows"}, {"TMP", "C:\\Temp"}};
  struct Case {
    std::string name, expected;
  };
  // Lookup ignores case: PATH finds "Path", and $WHICH$ first expands to "tmp", which finds "TMP".
  // The empty name returns both entries.
  const std::vector<Case> cases = {
      {"PATH", "C:\\Windows"},
      {"$WHICH$", "C:\\Temp"},
      {"NOWHERE", "%NOWHERE%"},
      {"", "Path=C:\\Windows$NEWLINE$TMP=C:\\Temp"},
      // Names that would expand more than one variable, or none at all, are refused.
      {"PATH%%TMP", ""},
      {"A=B", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Trace({"Set Variable|WHICH|tmp", "Set Variable|T|unchanged",
                     "Get Environment|" + c.name + "|$t$"}),
              c.expected)
        << c.name;
  }
}

TEST_F(EnvironmentStatementsTest, GetTemporaryFileCreatesAnEmptyFileInTheStartTempFolder) {
  ctx.TempFolder = "C:\\Temp\\";
  fake.file_system.folders.insert("C:\\Temp");
  // TEMPDIR points to another drive, yet the file lands in ctx.TempFolder.
  const std::string first = Trace({"Set Variable|TEMPDIR|D:\\Elsewhere", "Get Temporary File|$T$"});
  EXPECT_EQ(first, "C:\\Temp\\qex1.tmp");
  EXPECT_EQ(fake.file_system.files.at(first), "");
  EXPECT_EQ(Trace({"Get Temporary File|T"}), "C:\\Temp\\qex2.tmp");
  // Another process's file of the next name is being deleted: the name is passed over.
  fake.file_system.create_errors["C:\\Temp\\qex3.tmp"] = {platform::kErrorAccessDenied};
  EXPECT_EQ(Trace({"Get Temporary File|T"}), "C:\\Temp\\qex4.tmp");

  // Without its folder the creation fails, and the empty path replaces "unchanged".
  fake.file_system.folders.erase("C:\\Temp");
  EXPECT_EQ(Trace({"Set Variable|T|unchanged", "Get Temporary File|T"}), "");
}

}  // namespace
}  // namespace qex
