#include "setup/system/system_queries.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

class SystemQueriesTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  platform::FakeSystemInfo& info = fake.system_info;
  RunContext ctx{fake.Seams()};
};

TEST_F(SystemQueriesTest, ProcessorArchitecture) {
  const std::pair<std::optional<int>, const char*> cases[] = {
      {0, "X86"}, {6, "IA64"}, {9, "AMD64"}, {12, "UNKNOWN"}, {std::nullopt, "X86"}};
  for (const auto& [architecture, name] : cases) {
    info.processor_architecture = architecture;
    EXPECT_EQ(GetProcessorArchitecture(ctx), name);
  }
}

TEST_F(SystemQueriesTest, VersionDependentQueries) {
  EXPECT_FALSE(IsServerOS(ctx));
  info.product_type = 3;
  EXPECT_TRUE(IsServerOS(ctx));
  info.product_type = std::nullopt;
  EXPECT_FALSE(IsServerOS(ctx));

  EXPECT_TRUE(IsCompositionEnabled(ctx));
  info.composition = std::nullopt;
  EXPECT_FALSE(IsCompositionEnabled(ctx));
  info.composition = true;
  info.version = {5, 1};
  EXPECT_FALSE(IsCompositionEnabled(ctx));
}

TEST_F(SystemQueriesTest, FoldersAndScreen) {
  EXPECT_EQ(GetSystemWow64Folder(ctx), "");
  info.system_wow64_folder = "C:\\Windows\\SysWOW64";
  EXPECT_EQ(GetSystemWow64Folder(ctx), "C:\\Windows\\SysWOW64");

  EXPECT_EQ(GetScreenDpi(ctx), 96);
  info.screen_dpi = -1;
  EXPECT_EQ(GetScreenDpi(ctx), -1);
}

}  // namespace
}  // namespace qex
