/*
 * Tests library extraction and the two Games Explorer calls on a fake platform that holds files in
 * memory and records calls to the library. The fixture covers the working path: a single
 * extraction, then calls with their arguments and results. A separate table test covers the
 * failures, building its own platform for each row because every row needs a different setup
 * before the context is used. Outcomes are checked by return value, by log text and by the
 * recorded calls.
 */
#include "setup/integration/games_explorer/games_explorer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

constexpr char kGameUXLog[] = "C:\\logs\\setup.log";
constexpr char kGameUXSupport[] = "C:\\Temp\\qex1";
constexpr char kGameUXLibrary[] = "C:\\Temp\\qex1\\gameux.dll";
constexpr char kGameDefinition[] = "C:\\Games\\Brannic\\brannic.exe";

// Starts each test with a log file set and a library that the fake can load, but not yet
// extracted: a test has to call ExtractGameUXHelper before the calls can reach it.
class GamesExplorerTest : public ::testing::Test {
 protected:
  GamesExplorerTest() {
    fake.system_info.windows_nt = false;  // ANSI log lines
    ctx.Log.SetPath(kGameUXLog);
    // The fake is told which path loads, so a call with another path would not count as a loaded
    // library.
    fake.games_explorer.loadable = kGameUXLibrary;
  }

  bool Logged(const std::string& part) {
    return fake.file_system.files[kGameUXLog].find(part) != std::string::npos;
  }

  platform::FakePlatform fake;
  // Declared after the fake because it is built from the fake's seams; members are initialised in
  // declaration order and destroyed in reverse.
  RunContext ctx{fake.Seams()};
};

TEST_F(GamesExplorerTest, TheLibraryIsWrittenOncePerRun) {
  EXPECT_TRUE(ExtractGameUXHelper(ctx, kGameUXSupport));
  EXPECT_EQ(fake.file_system.files[kGameUXLibrary], "MZ gameux");
  // A second call writes nothing and leaves the library in place.
  fake.games_explorer.resource = "MZ other";
  // The changed resource and the different folder would each show up if the second call wrote
  // anything.
  EXPECT_FALSE(ExtractGameUXHelper(ctx, "C:\\Elsewhere\\"));
  EXPECT_EQ(fake.file_system.files[kGameUXLibrary], "MZ gameux");
  EXPECT_FALSE(fake.file_system.files.contains("C:\\Elsewhere\\gameux.dll"));
}

TEST_F(GamesExplorerTest, TheCallsReachTheWrittenLibraryWithTheirArguments) {
  ExtractGameUXHelper(ctx, kGameUXSupport);
  // A negative result shows that library codes come back unchanged and are not taken for the
  // unavailable answer.
  fake.games_explorer.result = -2147024894;
  EXPECT_EQ(AddToGamesExplorer(ctx, kGameDefinition, "C:\\Games\\Brannic", 3), -2147024894);
  fake.games_explorer.result = 0;
  EXPECT_EQ(RemoveFromGamesExplorer(ctx, kGameDefinition), 0);
  // Both calls must be there before they are read by index.
  ASSERT_EQ(fake.games_explorer.calls.size(), 2u);
  const platform::FakeGamesExplorer::Call& install = fake.games_explorer.calls[0];
  EXPECT_EQ(install.library, kGameUXLibrary);
  EXPECT_EQ(install.export_name, "GameExplorerInstallA");
  EXPECT_EQ(install.definition, kGameDefinition);
  EXPECT_EQ(install.install_folder, "C:\\Games\\Brannic");
  EXPECT_EQ(install.scope, 3);
  EXPECT_EQ(fake.games_explorer.calls[1].export_name, "GameExplorerUninstallA");
  EXPECT_EQ(fake.games_explorer.calls[1].definition, kGameDefinition);
  EXPECT_TRUE(Logged("Games Explorer: GameExplorerInstallA \"" + std::string(kGameDefinition) +
                     "\" answered -2147024894"));
}

// Every way the library can be missing answers 2147483647 and says why in the debug log.
TEST(GamesExplorerUnavailableTest, AnswersTheLargestIntegerAndLogsWhy) {
  struct Case {
    const char* name;
    // False skips extraction, leaving the library path empty, which is a different failure from a
    // path whose file is absent.
    bool extract;
    std::optional<std::string> resource;
    bool write_fails;
    bool has_exports;
    const char* logged;
  };
  const Case cases[] = {
      {"called before the library is written", false, "MZ", false, true,
       "Games Explorer: no library has been written for GameExplorerInstallA"},
      {"no resource", true, std::nullopt, false, true,
       "Games Explorer: the setup program carries no resource GAMEUX: "
       "C:\\Temp\\qex1\\gameux.dll is not written"},
      {"the file cannot be written", true, "MZ", true, true,
       "Games Explorer: unable to write C:\\Temp\\qex1\\gameux.dll"},
      {"no export", true, "MZ", false, false,
       "Games Explorer: the library C:\\Temp\\qex1\\gameux.dll does not load or has no "
       "GameExplorerInstallA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FakePlatform fake;
    fake.system_info.windows_nt = false;
    RunContext ctx{fake.Seams()};
    ctx.Log.SetPath(kGameUXLog);
    fake.games_explorer.resource = c.resource;
    // In the last row the file is written and loadable, so extraction gives true and the missing
    // export alone makes the call fail.
    fake.games_explorer.has_exports = c.has_exports;
    // The library loads where it was written.
    const bool written = c.resource && !c.write_fails;
    if (written) fake.games_explorer.loadable = kGameUXLibrary;
    // Only the library's path fails, so the log file can still be written and checked.
    if (c.write_fails) fake.file_system.failing_paths.insert(kGameUXLibrary);
    if (c.extract) {
      EXPECT_EQ(ExtractGameUXHelper(ctx, kGameUXSupport), written);
    }
    EXPECT_EQ(AddToGamesExplorer(ctx, kGameDefinition, "C:\\Games", 2), kGameUXUnavailable);
    // Searches the whole log, since a row can leave two lines: without the resource, extraction
    // logs its reason and the later call adds that the library does not load.
    EXPECT_NE(fake.file_system.files[kGameUXLog].find(c.logged), std::string::npos)
        << fake.file_system.files[kGameUXLog];
    // No row may get as far as a recorded library call.
    EXPECT_TRUE(fake.games_explorer.calls.empty());
  }
}

}  // namespace
}  // namespace qex
