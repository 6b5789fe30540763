/*
 * Runs the three instance statements from loaded scripts and checks the context fields, variables
 * and host calls they change. State that a statement would not reset itself is put back before the
 * next case.
 */
#include <gtest/gtest.h>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

constexpr char kInstanceProduct[] = "{11111111-2222-3333-4444-555555555555}";
constexpr char kInstancePackage[] = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
// The text the fake system gives for a new GUID; product and package code are both expected to
// take it.
constexpr char kNewGuid[] = "{12345678-ABCD-EF01-2345-6789ABCDEF01}";

using InstanceStatementsTest = ScriptTest;

TEST_F(InstanceStatementsTest, TransformInstance) {
  const struct {
    const char* new_instance;
    bool patch_beside;
    bool transformed;
  } cases[] = {
      {"TRUE", false, true},
      {"true", false, true},
      {"TRUE", true, false},
      {"FALSE", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.new_instance) + (c.patch_beside ? " with patch" : ""));
    fake.file_system.files.clear();
    // The patch is looked for under the package's folder and base name, so this file blocks the
    // transform even though NEWINSTANCE is TRUE.
    if (c.patch_beside) fake.file_system.files["C:\\Temp\\qex1\\setup.msp"] = "patch";
    host.calls.clear();
    // The statement sets this flag but does not clear it, so a value from the previous case would
    // stay.
    ctx.Installer.NewInstance = false;
    Load({"Set Variable|NEWINSTANCE|" + std::string(c.new_instance), "Transform Instance"});
    Run();
    EXPECT_EQ(ctx.Script.ProductCode, c.transformed ? kNewGuid : kInstanceProduct);
    EXPECT_EQ(ctx.Script.PackageCode, c.transformed ? kNewGuid : kInstancePackage);
    EXPECT_EQ(ctx.Installer.NewInstance, c.transformed);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "RunBootstrap"),
              c.transformed ? 1 : 0);
  }
}

TEST_F(InstanceStatementsTest, IsMsiSetupInstalled) {
  const struct {
    int state;
    const char* expected;
  } cases[] = {
      {platform::kInstallStateDefault, "TRUE"},
      {2, "FALSE"},  // absent
      {1, "FALSE"},  // advertised
      {platform::kInstallStateUnknown, "FALSE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    // $PC$ expands to {CODE}, the key under which the fake keeps the state.
    fake.installer.states["{CODE}"] = c.state;
    Load({"Set Variable|PC|{CODE}", "Is MSI Setup Installed|$PC$|$installed$"});
    Run();
    EXPECT_EQ(Var("INSTALLED"), c.expected);
  }
}

TEST_F(InstanceStatementsTest, Set64BitModeLastTrueWins) {
  const struct {
    std::vector<std::string> parameters;  // of each statement, in order
    // The platform after all of the case's statements have run. In the last row but one, "true" is
    // not the exact text TRUE and leaves x64 in place.
    const char* expected;
  } cases[] = {
      {{"TRUE|FALSE|FALSE"}, "Win32"},
      {{"FALSE|TRUE|FALSE"}, "ia64"},
      {{"FALSE|FALSE|TRUE"}, "x64"},
      {{"TRUE|FALSE|TRUE"}, "x64"},
      {{"TRUE|TRUE|FALSE"}, "ia64"},
      {{"FALSE|FALSE|TRUE", "FALSE|FALSE|FALSE"}, "x64"},
      {{"FALSE|FALSE|TRUE", "true|FALSE|FALSE"}, "x64"},
      {{"FALSE|FALSE|TRUE", "TRUE|FALSE|FALSE"}, "Win32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters.back());
    std::vector<std::string> lines;
    for (const std::string& parameters : c.parameters)
      lines.push_back("Set 64 Bit Mode|" + parameters);
    Load(lines);
    Run();
    EXPECT_EQ(ctx.Views.PackagePlatform, c.expected);
  }
}

}  // namespace
}  // namespace qex
