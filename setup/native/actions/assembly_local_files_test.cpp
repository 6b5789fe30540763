/*
 * Runs the "Install Assembly" and "Copy/Move Local Files" actions on a fake platform and checks
 * the files and assembly cache calls they leave. A Machine seeds the file system, registry and
 * cache, and its hook fills in the script and variables of a run. The tests then perform an action
 * and look at the fake. Where the undo matters, a snapshot taken before the action has to equal
 * the one taken after a rollback or an uninstall.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/native/actions/testing/native_action_machine.h"
#include "setup/native/testing/native_test_run.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// Made up of the InstallRoot value that Machine puts into the registry, a version folder of the
// v4.0 policy and the file name, so a change to one of them has to be made in the others too.
constexpr char kFusion[] = "C:\\Windows\\Microsoft.NET\\Framework\\v4.0.30319\\Fusion.dll";

struct Machine : NativeActionMachine {
  Machine() {
    fake.file_system.folders = {"C:",      "C:\\Setup",    "C:\\Setup\\data",
                                "C:\\Src", "C:\\Src\\Sub", "C:\\Dst"};
    fake.file_system.files["C:\\Setup\\data\\lib.dll"] = "assembly";
    // The three source files are 1, 2 and 3 bytes long, so a sum of bytes tells which of them were
    // counted.
    fake.file_system.files["C:\\Src\\a.txt"] = "a";
    fake.file_system.files["C:\\Src\\b.log"] = "bb";
    fake.file_system.files["C:\\Src\\Sub\\c.txt"] = "ccc";
    fake.registry.PutString(platform::RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\.NETFramework",
                            "InstallRoot", "C:\\Windows\\Microsoft.NET\\Framework");
    fake.registry.PutString(platform::RootKey::kLocalMachine,
                            "SOFTWARE\\Microsoft\\.NETFramework\\Policy\\v4.0", "x", "1");
    fake.assembly_cache.fusion_paths.insert(kFusion);
    // Script and variables belong to a run, not to the machine, so they are set through a hook
    // that is handed the run.
    prepare = [](NativeTestRun& run) {
      run.ctx.SetupDataFolder = "C:\\Setup\\data\\";
      run.ctx.Script.NativeHeaders = {"H", "NEWHEADER", "lib.dll", "Lib, Version=1.0.0.0"};
      SetVariable(run.ctx, "NATIVE_OVERWRITE_OLDER", "true", "Test");
    };
  }
};

TEST(InstallAssemblyActionTest, IntoTheCacheWithTheProductsReferenceAndOutAgain) {
  Machine m;
  // The second parameter chooses the cache; the folder in the third then plays no part.
  ASSERT_TRUE(m.Perform("Install Assembly", {"", "TRUE", "C:\\Ignored"}, {"H"}));
  ASSERT_EQ(m.fake.assembly_cache.calls.size(), 1u);
  const platform::FakeAssemblyCache::Call& install = m.fake.assembly_cache.calls[0];
  EXPECT_EQ(install.operation, "install");
  EXPECT_EQ(install.target, "C:\\Setup\\data\\lib.dll");
  // NATIVE_OVERWRITE_OLDER "true" in any case forces the refresh.
  EXPECT_EQ(install.flags, platform::kAssemblyInstallFlagForceRefresh);
  ASSERT_TRUE(install.reference);
  EXPECT_EQ(install.reference->identifier, "{PROD}");
  m.Uninstall();
  ASSERT_EQ(m.fake.assembly_cache.calls.size(), 2u);
  EXPECT_EQ(m.fake.assembly_cache.calls[1].operation, "uninstall");
  // The cache installs from a file path but uninstalls by assembly name, which is the fourth item
  // of the header.
  EXPECT_EQ(m.fake.assembly_cache.calls[1].target, "Lib, Version=1.0.0.0");
  // The cache keeps an assembly while references to it remain, so the removal has to name the same
  // reference as the install.
  EXPECT_EQ(m.fake.assembly_cache.calls[1].reference->identifier, "{PROD}");
}

TEST(InstallAssemblyActionTest, AFailedInstallIsReportedAndLeavesNothingToUndo) {
  Machine m;
  m.fake.assembly_cache.result = -1;
  // Not silent, so the error reaches the prompts, where the one queued answer meets it.
  NativeTestRun run(m.fake, m.table, /*silent=*/false);
  run.prompts.answers = {NativeAnswer::kNo};
  // Answering No passes over the failed file: the action itself still succeeds.
  EXPECT_TRUE(m.Perform(run, "Install Assembly", {"", "TRUE", ""}, {"H"}));
  ASSERT_EQ(run.prompts.asked.size(), 1u);
  EXPECT_NE(run.prompts.asked[0].text.find("global assembly cache"), std::string::npos);
  // An entry left here would make a later uninstall remove an assembly that this run did not
  // install.
  EXPECT_TRUE(m.entries.empty());
}

TEST(InstallAssemblyActionTest, IntoAFolderAndUndoRemovesIt) {
  Machine m;
  const MachineState before = Snapshot(m.fake);
  // Neither C:\App nor C:\App\Lib exists beforehand, so the action has to make the folders as
  // well.
  ASSERT_TRUE(m.Perform("Install Assembly", {"", "FALSE", "C:\\App\\Lib"}, {"H"}));
  EXPECT_EQ(m.fake.file_system.files.at("C:\\App\\Lib\\lib.dll"), "assembly");
  EXPECT_TRUE(m.fake.assembly_cache.calls.empty());
  m.Uninstall();
  EXPECT_EQ(Snapshot(m.fake), before);
}

TEST(CopyMoveLocalFilesActionTest, CopiesOrMovesAndUndoPutsBack) {
  struct Case {
    const char* name;
    const char* mask;
    const char* copy;
    // The recursion flag is what follows the bar; empty text means the top folder only.
    const char* recurse;
    const char* new_name;
    // Paths that must exist afterwards. With recursion the part below the source is kept:
    // C:\Src\Sub\c.txt becomes C:\Dst\New\Sub\c.txt.
    std::vector<std::string> placed;
  };
  const std::vector<Case> cases = {
      {"copy *.txt", "*.txt", "TRUE", "", "", {"C:\\Dst\\New\\a.txt"}},
      {"copy recursively",
       "*.txt",
       "TRUE",
       "x|TRUE",
       "",
       {"C:\\Dst\\New\\a.txt", "C:\\Dst\\New\\Sub\\c.txt"}},
      {"a new name with a mask is ignored",
       "*.txt",
       "TRUE",
       "",
       "C:\\renamed.txt",
       {"C:\\Dst\\New\\a.txt"}},
      {"one file under a new name",
       "b.log",
       "TRUE",
       "",
       "renamed.log",
       {"C:\\Dst\\New\\renamed.log"}},
      {"move recursively",
       "*.*",
       "FALSE",
       "x|TRUE",
       "",
       {"C:\\Dst\\New\\a.txt", "C:\\Dst\\New\\b.log", "C:\\Dst\\New\\Sub\\c.txt"}},
  };
  for (bool rollback : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rollback ? ", rollback" : ", uninstall"));
      Machine m;
      // Stands in the way of the copied a.txt, so the undo has to bring back the old content and
      // not just delete the copy.
      m.fake.file_system.files["C:\\Dst\\New\\a.txt"] = "the user's a";
      m.fake.file_system.folders.insert("C:\\Dst\\New");
      const MachineState before = Snapshot(m.fake);
      ASSERT_TRUE(m.Perform("Copy/Move Local Files",
                            {"C:\\Src", c.mask, "C:\\Dst\\New", c.new_name, c.copy, c.recurse}, {},
                            rollback));
      // The rollback has already happened inside Perform, so there are no placed files to look
      // for.
      if (rollback) {
        EXPECT_EQ(Snapshot(m.fake), before);
        continue;
      }
      for (const std::string& path : c.placed) {
        EXPECT_TRUE(m.fake.file_system.files.contains(path)) << path;
      }
      // A copy keeps its source and a move takes it away. This holds for a move case only while
      // its mask matches a.txt.
      EXPECT_EQ(m.fake.file_system.files.contains("C:\\Src\\a.txt"), std::string(c.copy) == "TRUE");
      m.Uninstall();
      EXPECT_EQ(Snapshot(m.fake), before);
    }
  }
}

TEST(CopyMoveLocalFilesActionTest, QueuedItWeighsTheBytesItWillCopy) {
  Machine m;
  NativeTestRun run(m.fake, m.table);
  SetTestStatement(run.ctx, 1, {"C:\\Src", "*.txt", "C:\\Dst", "", "TRUE", "|TRUE"});
  // The last argument queues the action: its weight is counted now, and RunDelayedNativeActions
  // does the copying.
  ASSERT_TRUE(run.engine.NativeSpooler("Copy/Move Local Files", 1, true));
  // a.txt (1 byte) and Sub\c.txt (3 bytes) match the mask; b.log with its 2 bytes does not.
  EXPECT_EQ(run.ctx.Native.SpooledWeight, 4);
  ASSERT_TRUE(run.engine.RunDelayedNativeActions());
  EXPECT_EQ(run.ctx.Native.Result, 1);
  EXPECT_EQ(m.fake.file_system.files.at("C:\\Dst\\Sub\\c.txt"), "ccc");
  // Replaying, the copies' bytes are the progress.
  EXPECT_EQ(GetVariable(run.ctx.VariableStore, "NATIVE_PROGRESS"), "4");
}

}  // namespace
}  // namespace qex
