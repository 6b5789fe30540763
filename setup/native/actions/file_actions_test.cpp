/*
 * Checks "Create Folder" and "Delete Files" on a fake file system that holds a file of the user's.
 * Creating is undone both by rollback and by uninstall and has to restore the earlier snapshot;
 * deleting records no undo entry, so its test looks only at which files are left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/native/actions/testing/native_action_machine.h"
#include "setup/native/testing/native_test_run.h"
#include "setup/text/comma_text.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// A machine with a few files and folders of the user's.
struct FileMachine : NativeActionMachine {
  FileMachine() {
    fake.file_system.folders = {"C:", "C:\\App", "C:\\Data"};
    fake.file_system.files["C:\\App\\keep.txt"] = "the user's";
  }
};

TEST(CreateFolderActionTest, MakesTheMissingLevelsAndUndoRemovesThemWhileEmpty) {
  struct Case {
    const char* name;
    const char* folder;
    // The folders named in the undo entry, deepest first: a parent can be removed only once its
    // subfolder is gone.
    std::vector<std::string> levels;
  };
  const std::vector<Case> cases = {
      {"two new levels", "C:\\App\\Sub\\Deep", {"C:\\App\\Sub\\Deep", "C:\\App\\Sub"}},
      {"with a trailing backslash", "C:\\App\\Sub\\", {"C:\\App\\Sub"}},
      {"an existing folder records nothing", "C:\\App", {}},
  };
  for (bool rollback : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rollback ? ", rollback" : ", uninstall"));
      FileMachine m;
      const MachineState before = Snapshot(m.fake);
      EXPECT_TRUE(m.Perform("Create Folder", {c.folder}, {}, rollback));
      if (c.levels.empty()) {
        EXPECT_TRUE(m.entries.empty());
      } else {
        ASSERT_EQ(m.entries.size(), 1u);
        EXPECT_EQ(m.entries[0].Element, "Delete Folder");
        EXPECT_EQ(FromCommaText(m.entries[0].Data), c.levels);
        // The undo weighs 1024 for each level it removes, so two new levels make 2048.
        EXPECT_EQ(m.entries[0].Weight, 1024 * static_cast<int64_t>(c.levels.size()));
      }
      // The action's own progress stays 1024, however many levels it makes.
      EXPECT_EQ(m.progress, "1024");
      if (!rollback) {
        // The fake lists folders without a trailing backslash, so "C:\App\Sub\" has to be trimmed
        // for the lookup.
        EXPECT_TRUE(m.fake.file_system.folders.contains(RemoveBackslash(c.folder)));
        m.Uninstall();
      }
      EXPECT_EQ(Snapshot(m.fake), before);
    }
  }
}

TEST(DeleteFilesActionTest, DeletesTheMatchingFilesOfTheFolderOnly) {
  FileMachine m;
  platform::FakeFileSystem& files = m.fake.file_system;
  files.folders.insert("C:\\App\\Sub");
  files.files["C:\\App\\a.log"] = "";
  files.files["C:\\App\\b.log"] = "";
  // Windows refuses to delete a read-only file, so the action has to get past the attribute.
  files.file_attributes["C:\\App\\b.log"] = platform::kFileAttributeReadOnly;
  files.files["C:\\App\\in-use.log"] = "";
  files.locked_paths.insert("C:\\App\\in-use.log");
  files.files["C:\\App\\Sub\\c.log"] = "";
  EXPECT_TRUE(m.Perform("Delete Files", {"C:\\App", "*.log"}));
  EXPECT_FALSE(files.files.contains("C:\\App\\a.log"));
  EXPECT_FALSE(files.files.contains("C:\\App\\b.log"));
  // A file that cannot be deleted is left; the action goes on.
  EXPECT_TRUE(files.files.contains("C:\\App\\in-use.log"));
  EXPECT_TRUE(files.files.contains("C:\\App\\Sub\\c.log"));
  EXPECT_TRUE(files.files.contains("C:\\App\\keep.txt"));
  EXPECT_TRUE(m.entries.empty());
  // The matching files are all empty, so this progress does not come from their sizes.
  EXPECT_EQ(m.progress, "102400");
}

}  // namespace
}  // namespace qex
