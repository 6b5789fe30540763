/*
 * Exercises the framework tool runner against a fake platform whose launcher answers with scripted
 * exit codes and records each launch. One test walks the fallback order and checks the launches
 * made as well as the final code, so a needless extra attempt fails too. The other checks how the
 * tool folder is built from the Windows folder.
 */
#include "setup/integration/dotnet/framework_tools.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

constexpr char kToolFramework[] = "C:\\WINDOWS\\Microsoft.NET\\Framework\\";

TEST(FrameworkToolsTest, FallsBackFromTheNewestVersionUntilAToolSucceeds) {
  const std::string v40 = std::string(kToolFramework) + "v4.0.30319\\ngen.exe";
  const std::string v20 = std::string(kToolFramework) + "v2.0.50727\\ngen.exe";
  const std::string v11 = std::string(kToolFramework) + "v1.1.4322\\ngen.exe";
  const struct {
    // One code per launch, in order: with {1, 0} the v4.0 tool answers 1, v2.0 answers 0, and v1.1
    // must not be launched.
    std::deque<int32_t> exit_codes;
    std::vector<std::string> run;
    int32_t result;
  } cases[] = {
      {{0}, {v40}, 0},
      {{1, 0}, {v40, v20}, 0},
      // A tool that cannot be started moves on as a failing one does.
      {{platform::kLaunchFailed, 3, 0}, {v40, v20, v11}, 0},
      // The oldest version's code is the result, whatever it is.
      {{1, 2, 5}, {v40, v20, v11}, 5},
      {{1, 2, platform::kLaunchFailed}, {v40, v20, v11}, platform::kLaunchFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.run));
    // A new fake for each case keeps recorded launches and leftover codes from reaching the next.
    platform::FakePlatform fake;
    fake.program_launcher.results = c.exit_codes;
    EXPECT_EQ(RunFrameworkTool(fake.Seams(), "ngen.exe", "install \"C:\\a b\\x.dll\"", "C:\\a b\\"),
              c.result);
    const auto launches = fake.program_launcher.Launches();
    // Stops here on a mismatch, since the loop indexes c.run by launch number.
    ASSERT_EQ(launches.size(), c.run.size());
    for (size_t i = 0; i < launches.size(); ++i) {
      EXPECT_EQ(launches[i].kind, "shell");
      EXPECT_EQ(launches[i].file, c.run[i]);
      EXPECT_EQ(launches[i].parameters, "install \"C:\\a b\\x.dll\"");
      EXPECT_EQ(launches[i].folder, "C:\\a b\\");
      EXPECT_FALSE(launches[i].show);
      EXPECT_TRUE(launches[i].wait);
    }
  }
}

TEST(FrameworkToolsTest, ToolsComeFromThe32BitFrameworkOfTheWindowsFolder) {
  platform::FakePlatform fake;
  fake.shell_folders.windows_folder = "D:\\Win\\";
  // Even under WOW64 the expected folder is "Framework", not "Framework64".
  fake.SetWow64(true);
  EXPECT_EQ(FrameworkToolFolder(fake.shell_folders, "v2.0.50727"),
            "D:\\Win\\Microsoft.NET\\Framework\\v2.0.50727\\");
}

}  // namespace
}  // namespace qex
