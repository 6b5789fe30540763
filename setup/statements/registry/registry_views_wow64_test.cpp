/*
 * Works on the machine's real registry to check that a package's platform, and not the bitness of
 * the running process, decides which registry view is written and read. The tests run only in a
 * 32-bit process on 64-bit Windows, and the fixture removes the test key from both views before
 * and after each of them. One test writes through the package's scope and then probes both views;
 * the other reads a value that Windows keeps with different content in each view.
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

constexpr char kKey[] = "SOFTWARE\\QexPackageViewTest";

// The real registry of 64-bit Windows, seen by a setup whose package is 32-bit or 64-bit.
class RegistryViewsWow64Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves SetUp before any key is touched, but googletest still calls TearDown, so the
    // key removal runs even for a skipped test.
    if (!IsWow64(*ctx.seams.system_info))
      GTEST_SKIP() << "needs a 32-bit process on 64-bit Windows";
    UseDefaultRegistryView(ctx);
    RemoveTestKeys();
  }
  void TearDown() override { RemoveTestKeys(); }

  void RemoveTestKeys() {
    uint32_t error = 0;
    for (uint32_t view : {platform::kKeyWow64_32Key, platform::kKeyWow64_64Key}) {
      ctx.Views.RegistryViewFlag = view;
      RegRemoveKey(*ctx.seams.registry, ctx.Views.RegistryViewFlag, RootKey::kLocalMachine, kKey,
                   error);
    }
    // The loop leaves the flag on the 64-bit view, so it is set back before a test body relies on
    // it.
    UseDefaultRegistryView(ctx);
  }

  // The value as seen from one view, with the package's view flag out of the way.
  bool SeenIn(uint32_t view) {
    // The flag is saved and put back, so a probe of one view cannot change the view that later
    // calls use.
    const uint32_t flag = ctx.Views.RegistryViewFlag;
    ctx.Views.RegistryViewFlag = view;
    const bool seen = RegValueExists(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                     RootKey::kLocalMachine, kKey, "Written");
    ctx.Views.RegistryViewFlag = flag;
    return seen;
  }

  platform::Win32Platform win32;
  RunContext ctx{win32.Seams()};
};

TEST_F(RegistryViewsWow64Test, WritesLandInThePackagesView) {
  const struct {
    const char* package_platform;
    bool in_32_bit_view;
    bool in_64_bit_view;
  } cases[] = {{"Win32", true, false}, {"x64", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.package_platform);
    RemoveTestKeys();
    ctx.Views.PackagePlatform = c.package_platform;
    // Starts at 99 so that the check for 0 below proves the write set it.
    uint32_t error = 99;
    {
      PackageRegistryViewScope view(ctx);
      ASSERT_TRUE(RegWriteString(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                 RootKey::kLocalMachine, kKey, "Written", error, "yes"));
    }
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(SeenIn(platform::kKeyWow64_32Key), c.in_32_bit_view);
    EXPECT_EQ(SeenIn(platform::kKeyWow64_64Key), c.in_64_bit_view);
    EXPECT_EQ(SeenIn(0), c.in_32_bit_view);  // the process's own view
  }
}

TEST_F(RegistryViewsWow64Test, ReadRegistrySeesThePackagesProgramFiles) {
  const std::vector<std::string> parameters = {
      "PF", "2", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir"};
  ctx.Views.PackagePlatform = "x64";
  CheckRegistry(ctx, parameters);
  const std::string sixty_four = GetVariable(ctx.VariableStore, "PF");
  ctx.Views.PackagePlatform = "Win32";
  CheckRegistry(ctx, parameters);
  const std::string thirty_two = GetVariable(ctx.VariableStore, "PF");
  EXPECT_EQ(ctx.Views.RegistryViewFlag, platform::kKeyWow64_32Key);
  EXPECT_NE(sixty_four.find(":\\"), std::string::npos) << sixty_four;
  EXPECT_NE(thirty_two.find(":\\"), std::string::npos) << thirty_two;
  // The two views hold different folders, typically "C:\Program Files" and "C:\Program Files
  // (x86)", so equal values would mean that both reads used the same view.
  EXPECT_NE(sixty_four, thirty_two);
}

}  // namespace
}  // namespace qex
