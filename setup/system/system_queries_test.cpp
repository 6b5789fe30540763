/*
 * Changes fields of the fake through `info` and asks the queries through `seams.system_info`,
 * which reaches the same fake, so a change shows in the next call. The first checks in some tests
 * rely on the fake's preset values.
 */
#include "setup/system/system_queries.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

class SystemQueriesTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  platform::FakeSystemInfo& info = fake.system_info;
  platform::Platform seams = fake.Seams();
};

TEST_F(SystemQueriesTest, ProcessorArchitecture) {
  // An unlisted number such as 12 gives "UNKNOWN", but a number that cannot be read gives "X86".
  const std::pair<std::optional<int>, const char*> cases[] = {
      {0, "X86"}, {6, "IA64"}, {9, "AMD64"}, {12, "UNKNOWN"}, {std::nullopt, "X86"}};
  for (const auto& [architecture, name] : cases) {
    info.processor_architecture = architecture;
    EXPECT_EQ(GetProcessorArchitecture(*seams.system_info), name);
  }
}

TEST_F(SystemQueriesTest, VersionDependentQueries) {
  EXPECT_FALSE(IsServerOS(*seams.system_info));
  info.product_type = 3;
  EXPECT_TRUE(IsServerOS(*seams.system_info));
  info.product_type = std::nullopt;
  EXPECT_FALSE(IsServerOS(*seams.system_info));

  EXPECT_TRUE(IsCompositionEnabled(*seams.system_info));
  info.composition = std::nullopt;
  EXPECT_FALSE(IsCompositionEnabled(*seams.system_info));
  info.composition = true;
  // Composition is still reported as on here, so the false comes from the version alone.
  info.version = {5, 1};
  EXPECT_FALSE(IsCompositionEnabled(*seams.system_info));
}

TEST_F(SystemQueriesTest, FoldersAndScreen) {
  EXPECT_EQ(GetSystemWow64Folder(*seams.system_info), "");
  info.system_wow64_folder = "C:\\Windows\\SysWOW64";
  EXPECT_EQ(GetSystemWow64Folder(*seams.system_info), "C:\\Windows\\SysWOW64");

  EXPECT_EQ(GetScreenDpi(*seams.system_info), 96);
  info.screen_dpi = -1;
  EXPECT_EQ(GetScreenDpi(*seams.system_info), -1);
}

}  // namespace
}  // namespace qex
