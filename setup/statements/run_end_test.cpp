/*
 * Checks how a setup run closes: the returned end, the exit code, the log tags, the host calls and
 * the files left behind, all against a faked platform. The script tests load statement lines, open
 * the log before running and then compare what was recorded. They cover a normal end, a failing
 * statement with and without a message box, and a medium that disappears. The last tests skip the
 * script and call the closing steps directly: the media check, the release of the instance lock
 * and the cache step.
 */
#include "setup/run/run_end.h"

#include <gtest/gtest.h>

#include "setup/components/component_table.h"
#include "setup/statements/testing/script_test_fixture.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

using RunEndTest = ScriptTest;

constexpr char kLog[] = "C:\\logs\\setup.log";
// The order matters: these are five pairs of opening and closing tags as a full run logs them. One
// test below cuts the list after seven entries and another appends to it, so a tag added here
// shifts both.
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
  // A plain Terminate Install leaves the exit code unset; only the variant with a code, or a
  // failure, fills it.
  EXPECT_FALSE(ctx.ExitCode.has_value());
}

TEST_F(RunEndTest, TerminateWithExitCodeSevenReturnsSeven) {
  Load({"Set Variable|T|a", "Terminate with Exit Code|7"});
  // A run that ends with its own exit code still counts as finished: the 7 is found in the
  // context, not in the returned value.
  EXPECT_EQ(RunScript(ctx, host, statements, kMsiPath), RunEnd::kFinished);
  EXPECT_EQ(ctx.ExitCode, 7);
}

TEST_F(RunEndTest, FailedStatementShowsWhereAndExitsWithEleven) {
  // The While has no Wend: the scan for it leaves the script.
  Load({"Set Variable|X|1", "While|X|0|2|", "Set Variable|T|a"});
  // TITLE supplies the "Demo" at the start of the message box caption.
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
  // The progress display is paused before the tray icon and dialogs are released, and the order of
  // the calls is part of the check.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"SetProgressPause pause error", "HideTrayIcon",
                                                  "FreeDialogs"}));
  EXPECT_EQ(ctx.ExitCode, 11);
  // The first seven tags end with the opening "<quib>". The statement fails inside that section,
  // so neither its closing tag nor the ExitScript pair is logged.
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
      {"Create Holographic Shortcut|x",
       "Create Holographic Shortcut is not available in this build"},
  };
  // Every statement of the catalogue is built: the test declares one pending.
  statements.DeclarePending("Create Holographic Shortcut", StatementFamily::kTasks);
  for (const Case& c : cases) {
    // The fake files hold the log and the context keeps the exit code, so both are emptied;
    // otherwise an earlier case could satisfy the checks of a later one.
    fake.file_system.files.clear();
    ctx.ExitCode.reset();
    Load({"Set Variable|SILENT|TRUE", c.statement});
    LogTo(kLog);
    Run();
    EXPECT_TRUE(fake.message_boxes.shown.empty());
    EXPECT_EQ(ctx.ExitCode, 11);
    // The text is that of the message box with each carriage return turned into a space, so the
    // double break before "Source File" shows up as two spaces.
    EXPECT_EQ(LogLines(kLog).back(),
              "Runtime error in setup script:  Source File: C:\\src\\demo.qsp Line Number: 2  " +
                  c.message);
  }
}

TEST_F(RunEndTest, RemovedMediumEndsTheRunInTheExecutor) {
  // Drive E is a CD drive and the fake holds no folder on it, so the EXEDIR set by the script
  // counts as gone.
  fake.file_system.drive_types['E'] = platform::kDriveCdRom;
  Load({"Set Variable|EXEDIR|E:\\", "Set Variable|T|a"});
  LogTo(kLog);
  EXPECT_EQ(Run(), RunEnd::kMediumGone);
  std::vector<std::string> expected = kLoopTags;
  // A finished run logs just the loop tags; here the executor goes on to close the remaining
  // sections itself, down to the outermost tag.
  expected.insert(
      expected.end(),
      {"  </RunScript>", "  <Free>", "  </Free>", "  <CachedSupportDir>", "  </CachedSupportDir>",
       "  <RemovableMediaPrematureEject>", "  </RemovableMediaPrematureEject>", "</Kestrova>"});
  EXPECT_EQ(LogLines(kLog), expected);
  EXPECT_TRUE(host.Called("DeleteSupportFolder"));
  // The cache is kept: its folder made, and no selections file started by an update save.
  const std::string cache = "C:\\ProgramData\\Ostwick\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
  EXPECT_TRUE(fake.file_system.folders.contains(cache));
  EXPECT_FALSE(fake.file_system.files.contains(cache + "\\setup.dat"));
  // The script is also released: no statement is left in the context.
  EXPECT_EQ(ctx.Script.StatementNames.Count(), 0);
}

TEST_F(RunEndTest, SourceMediaGoneOnlyWhenARemovableFolderDisappeared) {
  struct Case {
    int drive_type;
    bool folder_there;
    bool gone;
  };
  // Both conditions are needed. A missing folder on a fixed drive is not a lost medium, and
  // neither is a CD drive whose folder is still there.
  for (const Case& c :
       {Case{platform::kDriveFixed, false, false}, Case{platform::kDriveCdRom, true, false},
        Case{platform::kDriveCdRom, false, true}, Case{platform::kDriveRemovable, false, true}}) {
    fake.file_system.drive_types['E'] = c.drive_type;
    fake.file_system.folders.clear();
    if (c.folder_there) fake.file_system.folders.insert("E:\\setup");
    // EXEDIR ends with a backslash while the fake folder is stored without one, so the check has
    // to find the folder in spite of it.
    SetVariable(ctx, "EXEDIR", "E:\\setup\\", "Test");
    EXPECT_EQ(IsSourceMediaGone(ctx), c.gone) << c.drive_type << c.folder_there;
  }
}

TEST_F(RunEndTest, FinishRunReleasesTheSingleInstanceLock) {
  const std::string marker = "C:\\Temp\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}.qex";
  ctx.SingleInstanceLock = fake.file_system.LockInstance(marker).lock;
  ASSERT_TRUE(fake.file_system.files.contains(marker));
  FinishRun(ctx, host);
  EXPECT_FALSE(fake.file_system.files.contains(marker));
  // Locking the same marker again gives a lock only if the first one was really released, not just
  // its file deleted.
  EXPECT_NE(fake.file_system.LockInstance(marker).lock, nullptr);
}

TEST_F(RunEndTest, CacheStepKeepsTheSelectionsInTheChosenCache) {
  struct Case {
    int cache_mode;
    const char* cache_sources;
    bool selections_per_user;
    bool removed;
    bool full_save;
    // The media fetched into the package's cache folder are deleted, but "OFFLINE".
    bool media_emptied;
    std::string saved_in;  // empty: no file saved
  };
  const std::string all = "C:\\ProgramData\\Ostwick\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\\";
  const std::string user =
      "C:\\Users\\u\\AppData\\Local\\Ostwick\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\\";
  const std::string by_title = "C:\\ProgramData\\Ostwick\\Demo\\";
  // Mode 0 saves under ProgramData by product code, mode 2 under the user's folder, and mode 3 by
  // product title. Fetched media are emptied only in the mode 2 case with CACHESOURCES off, where
  // lower-case "false" counts too. The removed product saves nothing. In the last case an existing
  // per-user file draws the save to the user's folder although the mode is 0.
  const Case cases[] = {
      {0, "FALSE", false, false, true, false, all},
      {2, "false", true, false, true, true, user},
      {2, "TRUE", false, true, true, false, ""},
      {3, "FALSE", false, false, true, false, by_title},
      // An update save writes only over a file an earlier run left.
      {0, "FALSE", false, false, false, false, ""},
      {0, "FALSE", true, false, false, false, user},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cache_mode << " " << c.saved_in);
    host.calls.clear();
    fake.file_system.files.clear();
    fake.file_system.compressed.clear();
    Load({}, std::string("cache mode = ") + std::to_string(c.cache_mode) +
                 "\n[constants]\nCACHESOURCES = " + c.cache_sources + "\n");
    // Components, product folder and save flags live in the context that all cases share, so each
    // is set anew for every case.
    ctx.Components = {};
    DefineComponentEntry(ctx, "Main", "", true);
    SetVariable(ctx, "Quib_COMPRESS_INSTALLER_CACHE", "TRUE", "Test");
    ctx.InstalledProductFolder = "Demo";
    ctx.ProductRemoved = c.removed;
    ctx.FeatureSave = c.full_save;
    if (c.selections_per_user) {
      // The first line, "Old", is the marker that tells the two kinds of save apart: a full save
      // starts with the component "Main", an update keeps "Old".
      fake.file_system.files[user + "setup.dat"] =
          "Old\r\n$\r\nTRUE\r\n$\r\n$\r\n$\r\n$\r\n$\r\nC:\\Old\\\r\nTRUE\r\nOld\r\n\r\n";
    }
    // Both folders get a file in every case, so the checks can tell a skipped deletion from one
    // that spares just "OFFLINE".
    for (const char* media : {"Disk1", "OFFLINE"}) {
      fake.file_system.CreateFolderTree(user + media);
      fake.file_system.files[user + media + "\\data.cab"] = "cab";
    }
    RunCacheStep(ctx, host, kMsiPath);
    EXPECT_EQ(fake.file_system.files.contains(user + "Disk1\\data.cab"), !c.media_emptied);
    EXPECT_EQ(fake.file_system.folders.contains(user + "Disk1"), !c.media_emptied);
    EXPECT_TRUE(fake.file_system.files.contains(user + "OFFLINE\\data.cab"));
    if (c.saved_in.empty()) {
      // Without an expected save no selections file may exist anywhere, so all paths are searched
      // and not just the likely folder.
      for (const auto& [path, text] : fake.file_system.files) {
        EXPECT_FALSE(path.ends_with("setup.dat") && !c.selections_per_user) << path;
      }
      continue;
    }
    const std::string saved = fake.file_system.files[c.saved_in + "setup.dat"];
    EXPECT_EQ(saved.starts_with(c.full_save ? "Main\r\n$\r\nTRUE\r\n" : "Old\r\n$\r\n"), true)
        << saved;
    // The seeded old file has no such entry, so in the update case this also proves that the file
    // was rewritten and not merely left in place.
    EXPECT_NE(saved.find("QUIB64WOW\r\nWin32\r\n"), std::string::npos) << saved;
    // The fake records compression under the folder's path without its last backslash, hence the
    // trimmed key.
    EXPECT_TRUE(fake.file_system.compressed[RemoveBackslash(c.saved_in)]);
    // Absent attributes count as 0, so a folder that was never made fails this check too.
    EXPECT_EQ(fake.file_system.Attributes(c.saved_in).value_or(0) & platform::kFileAttributeHidden,
              platform::kFileAttributeHidden);
  }
}

}  // namespace
}  // namespace qex
