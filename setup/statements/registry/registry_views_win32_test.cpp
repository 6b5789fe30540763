/*
 * Checks on the real registry that a package's reads and writes go to the view that matches its
 * platform, and that the default view returns afterwards. The fixture works on one key under
 * HKEY_LOCAL_MACHINE, removes it from both views around each test and can look into one view at a
 * time. A separate test without the fixture reads values of several types back as text.
 */
#include <gtest/gtest.h>

#include "platform/win32/win32_platform.h"
#include "setup/statements/registry/registry_statements.h"
#include "setup/system/registry_keys.h"
#include "setup/system/registry_readers.h"
#include "setup/system/registry_view.h"
#include "setup/system/registry_writers.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using platform::RootKey;

// Windows keeps separate 32-bit and 64-bit copies of keys under HKLM\SOFTWARE, which lets the two
// views differ. Writing there normally needs administrator rights.
constexpr char kKey[] = "SOFTWARE\\QexPackageViewTest";

// The real registry of 64-bit Windows, seen by a setup whose package is 32-bit or 64-bit.
class RegistryViewsWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected default view and the view without a flag are those of a 32-bit process under
    // WOW64, so elsewhere the tests are skipped.
    if (!IsWow64(*ctx.seams.system_info))
      GTEST_SKIP() << "needs a 32-bit process on 64-bit Windows";
    UseDefaultRegistryView(ctx);
    RemoveTestKeys();
  }
  // GoogleTest calls this after a failed assertion or a skip too, so a test that stops early still
  // leaves no key behind.
  void TearDown() override { RemoveTestKeys(); }

  void RemoveTestKeys() {
    uint32_t error = 0;
    // Both views are cleared, because a write that landed in the wrong one would otherwise
    // survive.
    for (uint32_t view : {platform::kKeyWow64_32Key, platform::kKeyWow64_64Key}) {
      ctx.Views.RegistryViewFlag = view;
      RegRemoveKey(*ctx.seams.registry, ctx.Views.RegistryViewFlag, RootKey::kLocalMachine, kKey,
                   error);
    }
    // The loop leaves the flag on the 64-bit view, so the default has to be set again.
    UseDefaultRegistryView(ctx);
  }

  // The value as seen from one view, with the package's view flag out of the way.
  bool SeenIn(uint32_t view) {
    // The flag is put back before returning, so a look into one view does not change what the test
    // does next.
    const uint32_t flag = ctx.Views.RegistryViewFlag;
    ctx.Views.RegistryViewFlag = view;
    const bool seen = RegValueExists(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                     RootKey::kLocalMachine, kKey, "Written");
    ctx.Views.RegistryViewFlag = flag;
    return seen;
  }

  // Must stay declared before ctx, which is built from its seams.
  platform::Win32Platform win32;
  RunContext ctx{win32.Seams()};
};

TEST_F(RegistryViewsWin32Test, WritesLandInThePackagesView) {
  const struct {
    const char* package_platform;
    bool in_32_bit_view;
    bool in_64_bit_view;
  } cases[] = {{"Win32", true, false}, {"x64", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.package_platform);
    // Without this the value written for the Win32 package would still be seen in the 32-bit view
    // during the x64 case.
    RemoveTestKeys();
    ctx.Views.PackagePlatform = c.package_platform;
    // A start value other than 0 shows that the write really set the error to 0.
    uint32_t error = 99;
    {
      PackageRegistryViewScope view(ctx);
      ASSERT_TRUE(RegWriteString(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                 RootKey::kLocalMachine, kKey, "Written", error, "yes"));
    }
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(SeenIn(platform::kKeyWow64_32Key), c.in_32_bit_view);
    EXPECT_EQ(SeenIn(platform::kKeyWow64_64Key), c.in_64_bit_view);
    // With no view flag a 32-bit process is led to the 32-bit copy, so the result equals that of
    // the 32-bit view.
    EXPECT_EQ(SeenIn(0), c.in_32_bit_view);  // the process's own view
  }
}

// Uses a value that Windows itself keeps in both views, typically "C:\Program Files" and
// "C:\Program Files (x86)".
TEST_F(RegistryViewsWin32Test, ReadRegistrySeesThePackagesProgramFiles) {
  const std::vector<std::string> parameters = {
      "PF", "2", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir"};
  ctx.Views.PackagePlatform = "x64";
  // "Check Registry" is used because a failed read then shows its marker in the failure message.
  CheckRegistry(ctx, parameters);
  const std::string sixty_four = GetVariable(ctx.VariableStore, "PF");
  ctx.Views.PackagePlatform = "Win32";
  CheckRegistry(ctx, parameters);
  const std::string thirty_two = GetVariable(ctx.VariableStore, "PF");
  EXPECT_EQ(ctx.Views.RegistryViewFlag, platform::kKeyWow64_32Key);
  // Looking for ":\" makes sure that a path was read; a marker such as NO$VALUE would also differ
  // between two reads that fail in different ways.
  EXPECT_NE(sixty_four.find(":\\"), std::string::npos) << sixty_four;
  EXPECT_NE(thirty_two.find(":\\"), std::string::npos) << thirty_two;
  EXPECT_NE(sixty_four, thirty_two);
}

// Values of every type prepared in the real registry, in the package's view of a 64-bit and of a
// 32-bit package, and read back by "Check Registry" and "Read Registry", which leave the default
// view in force.
TEST(RegistryValueTypesWin32Test, EveryTypeReadsAsText) {
  platform::Win32Platform win32;
  RunContext ctx{win32.Seams()};
  using namespace std::string_literals;
  // Lies under HKEY_CURRENT_USER, which needs no administrator rights, unlike the fixture's key.
  constexpr char kValues[] = "Software\\QexValueTypesTest";
  const struct {
    const char* name;
    uint32_t type;
    std::string data;
    const char* text;
  } cases[] = {
      {"text", platform::kRegSz, "hello\0"s, "hello"},
      {"expandable", platform::kRegExpandSz, "%TEMP%\\x\0"s, "%TEMP%\\x"},
      {"number", platform::kRegDword, "\xFE\xFF\xFF\xFF"s, "-2"},
      {"binary", platform::kRegBinary, "\x01\xAB"s, "01AB"},
      {"empty binary", platform::kRegBinary, ""s, ""},
      {"multi", platform::kRegMultiSz, "A\0B\0\0"s, "A$NEWLINE$B"},
      {"qword", 11, "\x01\0\0\0\0\0\0\0"s, "UNKNOWN$TYPE"},
  };
  for (const char* package : {"x64", "Win32"}) {
    SCOPED_TRACE(package);
    ctx.Views.PackagePlatform = package;
    uint32_t error = 0;
    {
      // The inner block ends this scope before the statements run, so they have to choose the
      // package's view themselves.
      PackageRegistryViewScope view(ctx);
      RegRemoveKey(*ctx.seams.registry, ctx.Views.RegistryViewFlag, RootKey::kCurrentUser, kValues,
                   error);
      for (const auto& c : cases) {
        // The name and error code are printed on failure, since the trace for single cases is set
        // up only in the reading loop.
        ASSERT_TRUE(RegWriteValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                  RootKey::kCurrentUser, kValues, c.name, error, c.data, c.type))
            << c.name << " " << error;
      }
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      CheckRegistry(ctx, {"R", "1", kValues, c.name});
      EXPECT_EQ(GetVariable(ctx.VariableStore, "R"), c.text);
      // Writes to the same variable as the check before it, so the first result must be compared
      // before this call.
      ReadRegistry(ctx, {"R", "1", kValues, c.name});
      EXPECT_EQ(GetVariable(ctx.VariableStore, "R"),
                std::string(c.text) == "UNKNOWN$TYPE" ? "" : c.text);
    }
    CheckRegistry(ctx, {"R", "1", kValues, "missing"});
    EXPECT_EQ(GetVariable(ctx.VariableStore, "R"), "NO$VALUE");
    UseDefaultRegistryView(ctx);
    // A process outside WOW64 has no view flag by default, so the expected value depends on where
    // the test runs.
    EXPECT_EQ(ctx.Views.RegistryViewFlag,
              IsWow64(*ctx.seams.system_info) ? platform::kKeyWow64_32Key : 0u);
    PackageRegistryViewScope view(ctx);
    RegRemoveKey(*ctx.seams.registry, ctx.Views.RegistryViewFlag, RootKey::kCurrentUser, kValues,
                 error);
  }
}

}  // namespace
}  // namespace qex
