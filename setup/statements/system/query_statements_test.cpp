/*
 * Runs short scripts against a fake machine and checks the variables and the exit code they leave.
 * The fixture registers files with known versions; a test then loads statement lines, whose
 * parameters are separated by bars, runs them and reads the results by their upper-case names.
 * Tests with several cases load and run a new script for each of them on the same context.
 */
#include <gtest/gtest.h>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using platform::RootKey;

class QueryStatementsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // Each number packs two parts of 16 bits: 0x00060002 is 6.2 and 0x0ABC0011 is 2748.17, so this
    // file is 6.2.2748.17 and old.dll is one build lower.
    fake.system_info.file_versions["C:\\app\\app.exe"] = {0x00060002, 0x0ABC0011};
    fake.system_info.file_versions["C:\\app\\old.dll"] = {0x00060002, 0x0ABC0010};
    fake.system_info.file_versions["C:\\app\\same.dll"] = {0x00060002, 0x0ABC0011};
  }
};

TEST_F(QueryStatementsTest, SystemSettingsAndEdition) {
  fake.system_info.version = {6, 1, 7600, ""};
  // On 6.1, question 25 (at least 5.1) holds and 87 (at least 6.2) does not; 90 is no question,
  // yet its variable must exist.
  Load({"Get System Settings|r25|25", "Get System Settings|r87|87", "Get OS or SP Level|os|TRUE",
        "Get OS or SP Level|sp|FALSE", "Get System Settings|none|90"});
  Run();
  EXPECT_EQ(Var("R25"), "TRUE");
  EXPECT_EQ(Var("R87"), "FALSE");
  EXPECT_EQ(Var("OS"), "SEVEN");
  EXPECT_EQ(Var("SP"), "0");
  EXPECT_TRUE(VariableExists(ctx.VariableStore, "NONE"));
  EXPECT_EQ(Var("NONE"), "");
  EXPECT_EQ(ctx.ExitCode, std::nullopt);
}

// The questions read the registry in the package's view and leave the default view behind.
TEST_F(QueryStatementsTest, SystemSettingsReadThePackagesView) {
  fake.SetWow64(true);
  // The explicit length keeps the zero bytes of the little-endian DWORD 7. Question 73 needs IIS
  // 7.0.
  fake.registry.Put(RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\INetStp", "MajorVersion",
                    platform::kRegDword, std::string("\x07\0\0\0", 4));
  for (const auto& [platform_name, answer] :
       {std::pair("x64", "TRUE"), std::pair("Win32", "FALSE")}) {
    SCOPED_TRACE(platform_name);
    Load({"Get System Settings|IIS7|73"});
    // No statement of this build sets the package's platform: it is set past the prologue.
    Run([this, name = platform_name](int) {
      ctx.Views.PackagePlatform = name;
      return true;
    });
    EXPECT_EQ(Var("IIS7"), answer);
    // The x64 case has to leave the 32-bit flag for its question, so finding it here shows that it
    // was put back.
    EXPECT_EQ(ctx.Views.RegistryViewFlag, platform::kKeyWow64_32Key);
  }
}

TEST_F(QueryStatementsTest, QuestionThatIsNoNumberFailsTheStatement) {
  Load({"Get System Settings|R|many"});
  Run();
  // The conversion error of the handler surfaces as this exit code.
  EXPECT_EQ(ctx.ExitCode, 11);
}

TEST_F(QueryStatementsTest, FileVersions) {
  Load({"Set Variable|APP|C:\\app", "Get File Version|$APP$\\app.exe|version",
        "Get File Version|C:\\app\\none.txt|$NONE$"});
  Run();
  EXPECT_EQ(Var("VERSION"), "6.2.2748.17");
  EXPECT_EQ(Var("NONE"), "0.0.0.0");
}

TEST_F(QueryStatementsTest, CheckFileVersionIsTrueOnlyForANewerFile) {
  struct Case {
    std::string statement;
    const char* answer;
  };
  const Case cases[] = {
      {"Check File Version|R|C:\\app\\app.exe|FALSE||6.2.2748.17", "FALSE"},
      {"Check File Version|R|C:\\app\\app.exe|FALSE||6.2.2748.16", "TRUE"},
      {"Check File Version|R|C:\\app\\app.exe|FALSE||6.3", "FALSE"},
      {"Check File Version|R|C:\\app\\app.exe|FALSE||6", "TRUE"},
      // A part that is no number counts as 0.
      {"Check File Version|R|C:\\app\\app.exe|FALSE||6.x.9999.0", "TRUE"},
      {"Check File Version|R|C:\\app\\app.exe|FALSE||beta", "TRUE"},
      {"Check File Version|R|C:\\app\\app.exe|TRUE|C:\\app\\old.dll|", "TRUE"},
      {"Check File Version|R|C:\\app\\app.exe|TRUE|C:\\app\\same.dll|", "FALSE"},
      {"Check File Version|R|C:\\app\\old.dll|TRUE|C:\\app\\app.exe|", "FALSE"},
      {"Check File Version|R|C:\\app\\none.dll|FALSE||0.0.0.0", "FALSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    Load({c.statement});
    Run();
    EXPECT_EQ(Var("R"), c.answer);
    EXPECT_EQ(ctx.ExitCode, std::nullopt);
  }
}

}  // namespace
}  // namespace qex
