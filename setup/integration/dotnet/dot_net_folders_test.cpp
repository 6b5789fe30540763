/*
 * Checks the folder lookup against a fake registry: which version each choice gives, what happens
 * without an install root, what the run context keeps and which registry view each value is read
 * from. Install writes the registry entries, and the lookups then run through a RunContext built
 * on the same fake. Since found folders stay in that context, a test that needs a fresh lookup
 * needs a fresh context or an earlier miss.
 */
#include "setup/integration/dotnet/dot_net_folders.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

using platform::RootKey;

constexpr char kFramework[] = "SOFTWARE\\Microsoft\\.NETFramework";

// The root is written without a trailing backslash, so the expected folders also prove that one is
// added. A policy counts by its key alone; the value "x" is there just to create the key.
void Install(platform::FakeRegistry& registry, const std::string& framework_key,
             const std::vector<std::string>& policies) {
  registry.PutString(RootKey::kLocalMachine, framework_key, "InstallRoot",
                     "C:\\Windows\\Microsoft.NET\\Framework");
  for (const auto& policy : policies) {
    registry.PutString(RootKey::kLocalMachine, framework_key + "\\Policy\\" + policy, "x", "1");
  }
}

TEST(DotNetFoldersTest, FolderOfEachChoice) {
  const std::string v11 = "C:\\Windows\\Microsoft.NET\\Framework\\v1.1.4322\\";
  const std::string v20 = "C:\\Windows\\Microsoft.NET\\Framework\\v2.0.50727\\";
  const std::string v40 = "C:\\Windows\\Microsoft.NET\\Framework\\v4.0.30319\\";
  const struct {
    std::vector<std::string> policies;
    // Indexed by the choice. The last entry, for the newest version, repeats the highest version
    // present: with only v1.1 installed it is the v1.1 folder.
    std::string choices[4];
  } cases[] = {
      {{"v2.0"}, {"", v20, "", v20}},
      {{"v1.1", "v2.0", "v4.0"}, {v11, v20, v40, v40}},
      {{"v1.1"}, {v11, "", "", v11}},
      {{}, {"", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.policies));
    platform::FakePlatform fake;
    Install(fake.registry, kFramework, c.policies);
    // A new context for each row; otherwise folders kept from the row before would be given back
    // for versions this row lacks.
    RunContext ctx(fake.Seams());
    EXPECT_EQ(GetDotNetInstallRoot(ctx), "C:\\Windows\\Microsoft.NET\\Framework\\");
    for (int choice = 0; choice < 4; ++choice) {
      EXPECT_EQ(GetDotNetFrameworkDir(ctx, choice), c.choices[choice]) << choice;
    }
    // The values just outside 0 to 3 have to give an empty text without touching the cache array.
    EXPECT_EQ(GetDotNetFrameworkDir(ctx, 4), "");
    EXPECT_EQ(GetDotNetFrameworkDir(ctx, -1), "");
  }
}

TEST(DotNetFoldersTest, WithoutInstallRootNothingIsFound) {
  platform::FakePlatform fake;
  fake.registry.PutString(RootKey::kLocalMachine, std::string(kFramework) + "\\Policy\\v2.0", "x",
                          "1");
  RunContext ctx(fake.Seams());
  EXPECT_EQ(GetDotNetInstallRoot(ctx), "");
  EXPECT_EQ(GetDotNetFrameworkDir(ctx, 3), "");
  // Nothing empty was kept: a framework installed later is found.
  Install(fake.registry, kFramework, {});
  // The call above added only the root; the v2.0 policy key is the one written at the start of the
  // test.
  EXPECT_EQ(GetDotNetFrameworkDir(ctx, 1), "C:\\Windows\\Microsoft.NET\\Framework\\v2.0.50727\\");
}

TEST(DotNetFoldersTest, FoundFoldersAreKept) {
  platform::FakePlatform fake;
  Install(fake.registry, kFramework, {"v2.0"});
  RunContext ctx(fake.Seams());
  const std::string folder = GetDotNetFrameworkDir(ctx, 3);
  // From here on opening a key fails, so the answers below can come only from the context.
  fake.registry.failures[platform::RegistryOperation::kOpen] = platform::kErrorAccessDenied;
  EXPECT_EQ(GetDotNetFrameworkDir(ctx, 3), folder);
  EXPECT_EQ(GetDotNetInstallRoot(ctx), "C:\\Windows\\Microsoft.NET\\Framework\\");
}

TEST(DotNetFoldersTest, RootInTheFlagsViewPoliciesInTheProcessView) {
  platform::FakePlatform fake;
  fake.SetWow64(true);
  // The 64-bit framework's root; its policy keys only in the 32-bit view.
  fake.registry.PutString(RootKey::kLocalMachine, kFramework, "InstallRoot", "C:\\Fw64\\");
  // This also writes an install root into the 32-bit view. It must not be used, as the flag below
  // asks for the 64-bit view.
  Install(fake.registry, "SOFTWARE\\WOW6432Node\\Microsoft\\.NETFramework", {"v4.0"});
  RunContext ctx(fake.Seams());
  ctx.Views.RegistryViewFlag = platform::kKeyWow64_64Key;
  // The root comes from one view and the version from the other; had both been read in the same
  // view, the result would be empty or lie below the other root.
  EXPECT_EQ(GetDotNetFrameworkDir(ctx, 2), "C:\\Fw64\\v4.0.30319\\");
}

}  // namespace
}  // namespace qex
