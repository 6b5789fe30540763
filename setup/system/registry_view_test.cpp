/*
 * Checks the choice of registry view flag against the fake platform. A table runs the package view
 * and then the default view on one context for each pairing of system and package platform. A
 * second test lets an exception leave the scope object's block and checks that the default view is
 * back.
 */
#include "setup/system/registry_view.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/fake/fake_platform.h"
#include "setup/context/run_context.h"

namespace qex {
namespace {

TEST(RegistryViewTest, PackageAndDefaultViews) {
  const struct {
    bool wow64;
    const char* package_platform;
    uint32_t package_view;
    uint32_t default_view;
  } cases[] = {
      {false, "Win32", 0, 0},
      {false, "x64", 0, 0},
      {true, "Win32", platform::kKeyWow64_32Key, platform::kKeyWow64_32Key},
      {true, "x64", platform::kKeyWow64_64Key, platform::kKeyWow64_32Key},
      {true, "ia64", platform::kKeyWow64_64Key, platform::kKeyWow64_32Key},
      {true, "win32", platform::kKeyWow64_64Key, platform::kKeyWow64_32Key},  // exact text only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.package_platform) + (c.wow64 ? " on 64-bit" : " on 32-bit"));
    platform::FakePlatform fake;
    fake.SetWow64(c.wow64);
    RunContext ctx(fake.Seams());
    ctx.Views.PackagePlatform = c.package_platform;
    EXPECT_EQ(IsWow64(fake.system_info), c.wow64);
    UsePackageRegistryView(ctx);
    EXPECT_EQ(ctx.Views.RegistryViewFlag, c.package_view);
    // Runs on the same context without a reset, so in the "x64" on 64-bit case the flag must
    // really change from the 64-bit to the 32-bit view.
    UseDefaultRegistryView(ctx);
    EXPECT_EQ(ctx.Views.RegistryViewFlag, c.default_view);
  }
}

TEST(RegistryViewTest, ScopeRestoresTheDefaultAlsoWhenTheWorkFails) {
  platform::FakePlatform fake;
  fake.SetWow64(true);
  RunContext ctx(fake.Seams());
  ctx.Views.PackagePlatform = "x64";
  UseDefaultRegistryView(ctx);
  try {
    PackageRegistryViewScope view(ctx);
    EXPECT_EQ(ctx.Views.RegistryViewFlag, platform::kKeyWow64_64Key);
    // Unwinding destroys `view` before the handler is entered, so the check after the try block
    // sees what the destructor stored.
    throw std::runtime_error("work failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(ctx.Views.RegistryViewFlag, platform::kKeyWow64_32Key);
}

}  // namespace
}  // namespace qex
