/*
 * Tests the handling of files in use, restart moves, RunOnce values and the emptiness checks
 * against a fake platform. The tests call the functions and then read what the fake recorded: its
 * files, its scheduled moves and deletions, its ini values and its registry dump. The fixture sets
 * up a machine-wide install with a fixed cache folder and package code, so that expected paths can
 * be written out in full.
 */
#include "setup/native/locked_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fake/fake_platform.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

class LockedFilesTest : public testing::Test {
 protected:
  LockedFilesTest() : ctx(fake.Seams()) {
    SetVariable(ctx, "OVERRIDECACHE", "C:\\Cache\\", "Test");
    SetVariable(ctx, "ALLUSERS", "TRUE", "Test");
    ctx.Script.PackageCode = "{PKG}";
    fake.file_system.folders.insert("C:\\App");
  }
  // Declared before `ctx`, which is built from its seams: members are initialised in the order of
  // their declaration.
  platform::FakePlatform fake;
  RunContext ctx;
};

TEST_F(LockedFilesTest, DeletesOrRenamesAFileInUse) {
  struct Case {
    const char* name;
    bool exists;
    bool locked;
    bool allow_rename;
    bool still_locked;
    bool renamed;
  };
  for (const Case& c : {Case{"missing", false, false, true, false, false},
                        Case{"free", true, false, true, false, false},
                        Case{"in use, no rename", true, true, false, true, false},
                        Case{"in use, renamed", true, true, true, false, true}}) {
    SCOPED_TRACE(c.name);
    platform::FakePlatform machine;
    RunContext run(machine.Seams());
    const std::string file = "C:\\App\\a.dll";
    if (c.exists) machine.file_system.files[file] = "x";
    // Takes number 0, so a rename has to search on to number 1.
    machine.file_system.files["C:\\App\\a.dll.0"] = "an earlier one";
    if (c.locked) machine.file_system.locked_paths.insert(file);
    bool renamed = false;
    EXPECT_EQ(DeleteOrRenameLockedFile(run.seams, run.Log, file, c.allow_rename, renamed),
              c.still_locked);
    EXPECT_EQ(renamed, c.renamed);
    // The path is free in each case but the one still locked: the file was missing, deleted or
    // renamed away.
    EXPECT_EQ(machine.file_system.files.contains(file), c.still_locked);
    if (c.renamed) {
      EXPECT_EQ(machine.file_system.files.at("C:\\App\\a.dll.1"), "x");
      EXPECT_EQ(machine.file_system.deletes_on_restart,
                std::vector<std::string>{"C:\\App\\a.dll.1"});
    }
  }
}

TEST_F(LockedFilesTest, MovesAtRestartOnNtAndThroughWininitOn9x) {
  ASSERT_TRUE(MoveFileOnRestart(ctx.seams, "C:\\App\\new.dll", "C:\\App\\a.dll"));
  ASSERT_TRUE(MoveFileOnRestart(ctx.seams, "C:\\App\\old.dll", ""));
  EXPECT_EQ(
      fake.file_system.moves_on_restart,
      (std::vector<std::pair<std::string, std::string>>{{"C:\\App\\new.dll", "C:\\App\\a.dll"}}));
  EXPECT_EQ(fake.file_system.deletes_on_restart, std::vector<std::string>{"C:\\App\\old.dll"});

  // From here on the machine counts as Windows 9x, where the request becomes an ini entry instead.
  fake.system_info.windows_nt = false;
  fake.file_system.files["C:\\Program Files\\new.dll"] = "x";
  fake.file_system.short_paths["C:\\Program Files\\new.dll"] = "C:\\PROGRA~1\\new.dll";
  ASSERT_TRUE(MoveFileOnRestart(ctx.seams, "C:\\Program Files\\new.dll", "C:\\App\\a.dll"));
  // The fake's key is file, section and entry; the entry is the target and its value the source's
  // short path.
  EXPECT_EQ(fake.file_system.ini_values.at("C:\\WINDOWS\\wininit.ini|Rename|C:\\App\\a.dll"),
            "C:\\PROGRA~1\\new.dll");
}

TEST_F(LockedFilesTest, MoveFilesAreNumberedInThePackageCache) {
  EXPECT_EQ(CreateMoveFile(ctx), "C:\\Cache\\{PKG}\\move.0");
  // The first call's empty file holds number 0, so this one gets 1.
  EXPECT_EQ(CreateMoveFile(ctx), "C:\\Cache\\{PKG}\\move.1");
}

TEST_F(LockedFilesTest, RunOnceRegistrationByKindOfFile) {
  fake.system_info.guid = platform::Guid{0x1234abcd, 1, 2, {}};
  AddRunOnceRegistration(ctx, "regsvr32.exe", "C:\\App\\server.EXE");
  // A new GUID for the second call, as its first digits name the value and an equal name would
  // overwrite the first one.
  fake.system_info.guid = platform::Guid{0x5678ef01, 1, 2, {}};
  AddRunOnceRegistration(ctx, "regsvr32.exe", "C:\\App\\lib.dll");
  // Values are named by the first eight hexadecimal digits of a new GUID.
  std::vector<std::string> values;
  for (const std::string& line : fake.registry.Dump()) {
    if (line.find("RunOnce|1234ABCD|") != std::string::npos ||
        line.find("RunOnce|5678EF01|") != std::string::npos) {
      values.push_back(line.substr(line.rfind('|') + 1));
    }
  }
  ASSERT_EQ(values.size(), 2u);
  // A quotation mark sorts before r, which puts the .exe command first whatever the dump's order.
  std::sort(values.begin(), values.end());
  // The stored string includes its terminating null.
  EXPECT_EQ(values[0], std::string("\"C:\\App\\server.EXE\" /regserver") + '\0');
  EXPECT_EQ(values[1], std::string("regsvr32.exe \"C:\\App\\lib.dll\" /s") + '\0');
}

TEST_F(LockedFilesTest, EmptyKeysAndFolders) {
  using platform::RootKey;
  std::unique_ptr<platform::RegistryKey> key;
  fake.registry.CreateKey(RootKey::kLocalMachine, "SOFTWARE\\Empty", platform::kKeyWrite, key);
  // Closes the handle; the key stays in the registry with nothing in it.
  key.reset();
  fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\Default", "", "x");
  fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\Named", "n", "x");
  // Creates Parent with a subkey but no value of its own.
  fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\Parent\\Child", "n", "x");
  EXPECT_TRUE(IsRegistryKeyEmpty(fake.registry, 0, RootKey::kLocalMachine, "SOFTWARE\\Empty"));
  EXPECT_FALSE(IsRegistryKeyEmpty(fake.registry, 0, RootKey::kLocalMachine, "SOFTWARE\\Default"));
  EXPECT_FALSE(IsRegistryKeyEmpty(fake.registry, 0, RootKey::kLocalMachine, "SOFTWARE\\Named"));
  EXPECT_FALSE(IsRegistryKeyEmpty(fake.registry, 0, RootKey::kLocalMachine, "SOFTWARE\\Parent"));

  EXPECT_TRUE(IsFolderEmpty(*ctx.seams.file_system, "C:\\App"));
  fake.file_system.files["C:\\App\\a.txt"] = "";
  // Asked with a trailing backslash this time; both spellings have to work.
  EXPECT_FALSE(IsFolderEmpty(*ctx.seams.file_system, "C:\\App\\"));
}

}  // namespace
}  // namespace qex
