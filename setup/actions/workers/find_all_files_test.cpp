/*
 * Checks the file search on a fake disk with three nested folders below C:. The tests look at the
 * order of the list, at what a cancel leaves in it and at how a junction is treated. The first
 * test runs the plain listing and the worker job on the same cases, so the two must agree.
 */
#include "setup/actions/workers/find_all_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fake/fake_platform.h"
#include "setup/variables/predefined_variables.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

class FindAllFilesTest : public testing::Test {
 protected:
  FindAllFilesTest() : ctx(fake.Seams()) {
    SetReservedVariables(ctx);
    for (const char* folder : {"C:", "C:\\d", "C:\\d\\sub", "C:\\d\\sub\\deep"}) {
      fake.file_system.folders.insert(folder);
    }
    for (const char* file :
         {"C:\\d\\a.txt", "C:\\d\\b.log", "C:\\d\\sub\\c.txt", "C:\\d\\sub\\deep\\d.txt"}) {
      fake.file_system.files[file] = "x";
    }
  }

  platform::FakePlatform fake;
  RunContext ctx;
};

TEST_F(FindAllFilesTest, ListsDeepestFoldersFirstAndFoldersAfterTheirContents) {
  using List = std::vector<std::string>;
  struct Case {
    bool recurse;
    bool include_folders;
    List expected;
  };
  // The mask drops b.log from every list, while the folders appear although they do not match it.
  // Without recursion sub is still listed, but nothing from inside it.
  const Case cases[] = {
      {true, true,
       List{"C:\\d\\sub\\deep\\d.txt", "C:\\d\\sub\\deep", "C:\\d\\sub\\c.txt", "C:\\d\\sub",
            "C:\\d\\a.txt"}},
      {true, false, List{"C:\\d\\sub\\deep\\d.txt", "C:\\d\\sub\\c.txt", "C:\\d\\a.txt"}},
      {false, true, List{"C:\\d\\sub", "C:\\d\\a.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.recurse << c.include_folders);
    FindAllFilesParams params{"C:\\d\\*.txt", c.recurse, c.include_folders};
    EXPECT_EQ(ListFilesAndFolders(fake.file_system, params), c.expected);
    ctx.SilentMode = true;
    WorkerRuntime workers(ctx);
    WorkerOutcome outcome = workers.Run(FindAllFilesThreadJob(*ctx.seams.file_system, params));
    EXPECT_EQ(std::any_cast<List>(outcome.result), c.expected);
  }
  // The worker reported the last file as the text and moved the bar once per folder.
  EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_thProgressText"), "C:\\d\\a.txt");
  // The last case does not recurse: it visits one folder, and its fresh counter goes from 0 to 1.
  EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_thProgress"), "1");
}

TEST_F(FindAllFilesTest, CancelRequestKeepsWhatWasFoundSoFar) {
  auto ticket = std::make_shared<WorkerTicket>();
  ticket->terminated = true;
  WorkerControl control(ctx, ticket);
  // Starts at the top to show the wrap: C:\d turns 100 into 0, sub makes it 1 and deep makes it 2.
  int heartbeat = 100;
  FindAllFilesParams params{"C:\\d\\*.txt", true, true};
  // The folder deep has no subfolders, so its first check comes after d.txt was added; the false
  // it returns then ends sub and C:\d before they add anything.
  EXPECT_EQ(FindAllFiles(fake.file_system, control, params, heartbeat),
            std::vector<std::string>{"C:\\d\\sub\\deep\\d.txt"});
  EXPECT_EQ(heartbeat, 2);
}

TEST_F(FindAllFilesTest, JunctionsAreListedButNotEntered) {
  fake.file_system.folders.insert("C:\\d\\link");
  fake.file_system.file_attributes["C:\\d\\link"] = platform::kFileAttributeReparsePoint;
  // Matches the mask, so it would be listed if the search entered the junction.
  fake.file_system.files["C:\\d\\link\\elsewhere.txt"] = "x";
  const std::vector<std::string> found =
      ListFilesAndFolders(fake.file_system, {"C:\\d\\*.txt", true, true});
  EXPECT_NE(std::find(found.begin(), found.end(), "C:\\d\\link"), found.end());
  EXPECT_EQ(std::find(found.begin(), found.end(), "C:\\d\\link\\elsewhere.txt"), found.end());
}

}  // namespace
}  // namespace qex
