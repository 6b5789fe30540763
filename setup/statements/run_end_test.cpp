#include "setup/run/run_end.h"

#include <gtest/gtest.h>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using RunEndTest = ScriptTest;

constexpr char kLog[] = "C:\\logs\\setup.log";
const std::vector<std::string> kLoopTags = {
    "    <Variables>",  "    </Variables>", "    <CompileScript>", "    </CompileScript>",
    "    <BootStrap>",  "    </BootStrap>", "    <quib>",          "    </quib>",
    "    <ExitScript>", "    </ExitScript>"};

TEST_F(RunEndTest, NormalEndWritesTheExitTagsAndCleansUp) {
  Load({"Set Variable|T|a", "Terminate Install", "Set Variable|T|b"});
  LogTo(kLog);
  EXPECT_EQ(Run(), RunEnd::kFinished);
  EXPECT_EQ(LogLines(kLog), kLoopTags);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"HideTrayIcon", "FreeDialogs"}));
  EXPECT_FALSE(ctx.ExitCode.has_value());
}

TEST_F(RunEndTest, TerminateWithExitCodeSevenReturnsSeven) {
  Load({"Set Variable|T|a", "Terminate with Exit Code|7"});
  EXPECT_EQ(RunScript(ctx, host, statements, kMsiPath), RunEnd::kFinished);
  EXPECT_EQ(ctx.ExitCode, 7);
}

TEST_F(RunEndTest, FailedStatementShowsWhereAndExitsWithEleven) {
  // The While has no Wend: the scan for it leaves the script.
  Load({"Set Variable|X|1", "While|X|0|2|", "Set Variable|T|a"});
  SetVariable(ctx, "TITLE", "Demo", "Test");
  LogTo(kLog);
  EXPECT_EQ(Run(), RunEnd::kStopped);
  ASSERT_EQ(fake.message_boxes.shown.size(), 1u);
  const auto& box = fake.message_boxes.shown[0];
  EXPECT_EQ(box.text,
            "Runtime error in setup script:\r\rSource File: C:\\src\\demo.qsp\rLine Number: 2\r\r"
            "No matching \"Wend\" found for this loop statement");
  EXPECT_EQ(box.caption, "Demo - Kestrova Wizard");
  EXPECT_EQ(box.style, platform::kMessageBoxIconError);
  EXPECT_EQ(box.owner, 0u);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"SetProgressPause pause error", "HideTrayIcon",
                                                  "FreeDialogs"}));
  EXPECT_EQ(ctx.ExitCode, 11);
  const std::vector<std::string> up_to_the_loop(kLoopTags.begin(), kLoopTags.begin() + 7);
  EXPECT_EQ(LogLines(kLog), up_to_the_loop);
}

TEST_F(RunEndTest, FailedStatementInSilentModeOnlyLogs) {
  struct Case {
    std::string statement;
    std::string message;
  };
  const Case cases[] = {
      {"GoTo Label|nowhere", "Label \"nowhere\" not found"},
      {"Break", "\"Break\" outside a loop"},
      {"Continue", "\"Continue\" outside a loop"},
      {"Until|X|0|1|", "No matching \"Repeat\" found for this loop statement"},
      // A statement this build does not have fails instead of being passed over.
      {"Install Files|||C:\\target", "Install Files is not available in this build"},
      {"Control IIS Site|Default Web Site", "Control IIS Site is not available in this build"},
  };
  for (const Case& c : cases) {
    fake.file_system.files.clear();
    ctx.ExitCode.reset();
    Load({"Set Variable|SILENT|TRUE", c.statement});
    LogTo(kLog);
    Run();
    EXPECT_TRUE(fake.message_boxes.shown.empty());
    EXPECT_EQ(ctx.ExitCode, 11);
    EXPECT_EQ(LogLines(kLog).back(),
              "Runtime error in setup script:  Source File: C:\\src\\demo.qsp Line Number: 2  " +
                  c.message);
  }
}

TEST_F(RunEndTest, RemovedMediumEndsTheRunInTheExecutor) {
  fake.file_system.drive_types['E'] = platform::kDriveCdRom;
  Load({"Set Variable|EXEDIR|E:\\", "Set Variable|T|a"});
  LogTo(kLog);
  EXPECT_EQ(Run(), RunEnd::kMediumGone);
  std::vector<std::string> expected = kLoopTags;
  expected.insert(
      expected.end(),
      {"  </RunScript>", "  <Free>", "  </Free>", "  <CachedSupportDir>", "  </CachedSupportDir>",
       "  <RemovableMediaPrematureEject>", "  </RemovableMediaPrematureEject>", "</Kestrova>"});
  EXPECT_EQ(LogLines(kLog), expected);
  EXPECT_TRUE(host.Called("DeleteSupportFolder"));
  EXPECT_TRUE(host.Called(
      "KeepInstallerCache C:\\ProgramData\\Ostwick\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\\ "
      "C:\\ProgramData\\Ostwick\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\\setup.dat update"));
  EXPECT_EQ(ctx.Script.StatementNames.Count(), 0);
}

TEST_F(RunEndTest, SourceMediaGoneOnlyWhenARemovableFolderDisappeared) {
  struct Case {
    int drive_type;
    bool folder_there;
    bool gone;
  };
  for (const Case& c :
       {Case{platform::kDriveFixed, false, false}, Case{platform::kDriveCdRom, true, false},
        Case{platform::kDriveCdRom, false, true}, Case{platform::kDriveRemovable, false, true}}) {
    fake.file_system.drive_types['E'] = c.drive_type;
    fake.file_system.folders.clear();
    if (c.folder_there) fake.file_system.folders.insert("E:\\setup");
    SetVariable(ctx, "EXEDIR", "E:\\setup\\", "Test");
    EXPECT_EQ(IsSourceMediaGone(ctx), c.gone) << c.drive_type << c.folder_there;
  }
}

TEST_F(RunEndTest, FinishRunReleasesTheSingleInstanceLock) {
  const std::string marker = "C:\\Temp\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}.qex";
  ctx.SingleInstanceLock = fake.file_system.LockInstance(marker);
  ASSERT_TRUE(fake.file_system.files.contains(marker));
  FinishRun(ctx, host);
  EXPECT_FALSE(fake.file_system.files.contains(marker));
  EXPECT_NE(fake.file_system.LockInstance(marker), nullptr);
}

TEST_F(RunEndTest, CacheStepKeepsTheSelectionsInTheChosenCache) {
  struct Case {
    int cache_mode;
    const char* cache_sources;
    bool selections_per_user;
    bool removed;
    std::vector<std::string> calls;
  };
  const std::string all = "C:\\ProgramData\\Ostwick\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\\";
  const std::string user =
      "C:\\Users\\u\\AppData\\Local\\Ostwick\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\\";
  const Case cases[] = {
      {0, "FALSE", false, false, {"KeepInstallerCache " + all + " " + all + "setup.dat full"}},
      {2,
       "false",
       true,
       false,
       {"EmptyCachedMedia " + user, "KeepInstallerCache " + user + " " + user + "setup.dat full"}},
      {2, "TRUE", false, true, {}},
      {3,
       "FALSE",
       false,
       false,
       {"KeepInstallerCache C:\\ProgramData\\Ostwick\\Demo\\ "
        "C:\\ProgramData\\Ostwick\\Demo\\setup.dat full"}},
  };
  for (const Case& c : cases) {
    host.calls.clear();
    fake.file_system.files.clear();
    Load({}, std::string("cache mode = ") + std::to_string(c.cache_mode) +
                 "\n[constants]\nCACHESOURCES = " + c.cache_sources + "\n");
    ctx.InstalledProductFolder = "Demo";
    ctx.ProductRemoved = c.removed;
    ctx.FeatureSave = true;
    if (c.selections_per_user) fake.file_system.files[user + "setup.dat"] = "";
    RunCacheStep(ctx, host, kMsiPath);
    EXPECT_EQ(host.calls, c.calls) << c.cache_mode;
  }
}

}  // namespace
}  // namespace qex
