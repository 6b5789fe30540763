/*
 * Runs TAssemblyCacheInfo on a fake platform whose registry decides whether a framework folder is
 * found and whose assembly cache decides whether Fusion.dll loads. The fake records load attempts,
 * calls and the number of libraries still loaded, and the tests check these beside the returned
 * values. A test has to prepare the framework before it constructs the object, because the library
 * is loaded in the constructor.
 */
#include "setup/integration/assembly_cache/assembly_cache_info.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

using platform::RootKey;

// Must equal the path built from the install root and version that InstallFramework registers.
constexpr char kFusion[] = "C:\\Fw\\v4.0.30319\\Fusion.dll";

class AssemblyCacheInfoTest : public ::testing::Test {
 protected:
  // The install root and the v4.0 policy key together lead to the framework folder; the last line
  // makes the library there loadable.
  void InstallFramework() {
    fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\.NETFramework",
                            "InstallRoot", "C:\\Fw");
    fake.registry.PutString(RootKey::kLocalMachine,
                            "SOFTWARE\\Microsoft\\.NETFramework\\Policy\\v4.0", "x", "1");
    fake.assembly_cache.fusion_paths.insert(kFusion);
  }

  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
};

TEST_F(AssemblyCacheInfoTest, WithoutFrameworkEveryOperationFails) {
  TAssemblyCacheInfo cache(ctx);
  EXPECT_FALSE(cache.InstallAssembly("C:\\a.dll", "id", false));
  EXPECT_FALSE(cache.UninstallAssembly("a", "id", true));
  EXPECT_TRUE(fake.assembly_cache.load_attempts.empty());  // no bare library name is loaded
}

TEST_F(AssemblyCacheInfoTest, FusionThatDoesNotLoadFails) {
  InstallFramework();
  // The folder is still found, so exactly one load is tried, with the full path, and its failure
  // leaves the object without a cache.
  fake.assembly_cache.fusion_paths.clear();
  TAssemblyCacheInfo cache(ctx);
  EXPECT_EQ(fake.assembly_cache.load_attempts, std::vector<std::string>{kFusion});
  EXPECT_FALSE(cache.InstallAssembly("C:\\a.dll", "id", false));
}

TEST_F(AssemblyCacheInfoTest, CallsCarryFlagsAndOurReference) {
  InstallFramework();
  {
    // The inner scope ends the object's life before the count of loaded libraries is checked
    // again: it must fall from 1 to 0.
    TAssemblyCacheInfo cache(ctx);
    EXPECT_EQ(fake.assembly_cache.loaded, 1);
    EXPECT_TRUE(cache.InstallAssembly("C:\\a.dll", "{PRODUCT}", false));
    EXPECT_TRUE(cache.InstallAssembly("C:\\b.dll", "{PRODUCT}", true));
    EXPECT_TRUE(cache.UninstallAssembly("a, Version=1.0.0.0", "{PRODUCT}", false));
    EXPECT_TRUE(cache.UninstallAssembly("b", "{PRODUCT}", true));
    // As a signed 32-bit value this code is negative, and results below zero count as failures.
    fake.assembly_cache.result = static_cast<int32_t>(0x80070005);
    EXPECT_FALSE(cache.InstallAssembly("C:\\a.dll", "{PRODUCT}", false));
    EXPECT_FALSE(cache.UninstallAssembly("a", "{PRODUCT}", true));
    fake.assembly_cache.result = 1;  // S_FALSE is a success code
    EXPECT_TRUE(cache.UninstallAssembly("a", "{PRODUCT}", true));
  }
  EXPECT_EQ(fake.assembly_cache.loaded, 0);

  const auto& calls = fake.assembly_cache.calls;
  // Four successful calls, two failing ones and the S_FALSE one: failures are recorded too.
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[0].operation, "install");
  EXPECT_EQ(calls[0].target, "C:\\a.dll");
  EXPECT_EQ(calls[0].flags, platform::kAssemblyInstallFlagRefresh);
  EXPECT_EQ(calls[1].flags, platform::kAssemblyInstallFlagForceRefresh);
  for (int i : {0, 1, 2}) {
    ASSERT_TRUE(calls[i].reference.has_value());
    EXPECT_EQ(calls[i].reference->identifier, "{PRODUCT}");
    EXPECT_EQ(calls[i].reference->non_canonical_data, "Kestrova");
  }
  EXPECT_EQ(calls[2].operation, "uninstall");
  EXPECT_EQ(calls[2].target, "a, Version=1.0.0.0");
  // Removing without a reference must pass none at all, although an identifier was given.
  EXPECT_FALSE(calls[3].reference.has_value());
}

}  // namespace
}  // namespace qex
