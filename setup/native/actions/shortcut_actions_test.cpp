/*
 * Performs Create Shortcut on a fake machine and checks the link handed to the shell, the file it
 * leaves and the state after an undo. The statement comes in two parts, the description prefix and
 * the parameters, and the tests vary only the parameters. Snapshots from before and after show
 * whether the undo, or a failed save, left the machine as it was.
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

constexpr char kLink[] = "C:\\Menu\\App.lnk";

// The statement's description prefix: name, description, folder, target, arguments, working
// folder.
const std::vector<std::string> kPrefix = {"App",   "Starts the app", "C:\\Menu", "C:\\App\\app.exe",
                                          "/fast", "C:\\App"};
// Parameters 7-9: icon file, icon index and show code, each before a "|".
const std::vector<std::string> kParams = {"",    "",   "", "", "", "", "$ICONS$\\\\app.ico|1",
                                          "2|x", "1|y"};

// A machine with the link's folder.
struct ShortcutMachine : NativeActionMachine {
  // The icon path starts with the variable $ICONS$, so it has to be set in the run before the
  // action expands its fields. The parameter has two backslashes after it, and the link must end
  // up with one.
  ShortcutMachine() {
    fake.file_system.folders = {"C:", "C:\\Menu"};
    prepare = [](NativeTestRun& run) { SetVariable(run.ctx, "ICONS", "C:\\Icons", "Test"); };
  }
};

TEST(CreateShortcutTest, SavesTheLinkAndTheUndoPutsBackWhatWasThere) {
  struct Case {
    const char* name;
    // The user's link at the place before the install.
    const char* existing;
    // The link's folder is there before (else a nested "Create Folder" makes it).
    bool folder = true;
  };
  for (bool rollback : {true, false}) {
    for (const Case& c : {Case{"new link", nullptr}, Case{"over the user's link", "user's"},
                          Case{"new link in a new folder", nullptr, false}}) {
      SCOPED_TRACE(std::string(c.name) + (rollback ? ", rollback" : ", uninstall"));
      ShortcutMachine m;
      platform::FakePlatform& pc = m.fake;
      if (c.existing) pc.file_system.files[kLink] = c.existing;
      // Without the folder, the action has to create it first, and the undo then has to remove
      // both the link and the folder.
      if (!c.folder) pc.file_system.folders.erase("C:\\Menu");
      const MachineState before = Snapshot(pc);
      NativeTestRun run(pc, m.table);
      EXPECT_TRUE(m.Perform(run, "Create Shortcut", kParams, kPrefix));
      ASSERT_EQ(pc.shell_links.links.size(), 1u);
      const platform::ShortcutLink& link = pc.shell_links.links[0];
      EXPECT_EQ(link.link_file, kLink);
      EXPECT_EQ(link.target, "C:\\App\\app.exe");
      EXPECT_EQ(link.work_folder, "C:\\App\\");
      EXPECT_EQ(link.arguments, "/fast");
      EXPECT_EQ(link.description, "Starts the app");
      EXPECT_EQ(link.icon_file, "C:\\Icons\\app.ico");
      // Parameter 8 is "2|x" and parameter 9 is "1|y". Only the parts before the "|" count, so the
      // index is 2, and show code 1 turns into show command 3.
      EXPECT_EQ(link.icon_index, 2);
      EXPECT_EQ(link.show_command, 3);
      // Comparing the content shows that the user's link really was overwritten, so the undo below
      // has something to restore.
      EXPECT_EQ(pc.file_system.files.at(kLink), platform::FakeShellLinks::Content(link));
      if (rollback) {
        run.engine.RollbackNative();
      } else {
        m.Uninstall();
      }
      EXPECT_EQ(Snapshot(pc), before);
    }
  }
}

// The undo is logged before the save is tried, so a failed save must also take that entry back.
// Otherwise a later undo would act on a link that was never made.
TEST(CreateShortcutTest, UnsavedLinkIsAFailureAndLeavesNothingToUndo) {
  struct Case {
    const char* name;
    const char* existing;
    NativeAnswer answer;
    bool ran_to_end;
  };
  for (const Case& c : {Case{"ignored", nullptr, NativeAnswer::kNo, true},
                        Case{"stopped", nullptr, NativeAnswer::kCancel, false},
                        Case{"the user's link stays", "user's", NativeAnswer::kNo, true}}) {
    SCOPED_TRACE(c.name);
    ShortcutMachine m;
    platform::FakePlatform& pc = m.fake;
    if (c.existing) pc.file_system.files[kLink] = c.existing;
    // The shell's reason must open the question, followed by a blank line and the link's path.
    pc.shell_links.save_error = "Access is denied.";
    const MachineState before = Snapshot(pc);
    NativeTestRun run(pc, m.table, /*silent=*/false);
    run.prompts.answers = {c.answer};
    EXPECT_EQ(m.Perform(run, "Create Shortcut", kParams, kPrefix), c.ran_to_end);
    ASSERT_EQ(run.prompts.asked.size(), 1u);
    EXPECT_EQ(run.prompts.asked[0].text.find(std::string("Access is denied.\r\n\r\n") + kLink), 0u);
    // Holds without any rollback or uninstall: the failed step alone must leave the user's link
    // and the folder untouched.
    EXPECT_EQ(Snapshot(pc), before);
    // The entries are checked only where the action went on to its end, not where it was stopped.
    if (c.answer == NativeAnswer::kNo) {
      EXPECT_TRUE(m.entries.empty());
    }
  }
}

TEST(CreateShortcutTest, ShowCodes) {
  for (const auto& [code, show] :
       std::vector<std::pair<std::string, int>>{{"0", 1}, {"1", 3}, {"2", 7}, {"9", 1}}) {
    SCOPED_TRACE(code);
    ShortcutMachine m;
    platform::FakePlatform& pc = m.fake;
    std::vector<std::string> params = kParams;
    // The code stands here without a "|", so the whole parameter is taken. The unknown code 9
    // falls back to 1, like code 0.
    params[8] = code;
    // Text that is not a number must give icon index 0 and not fail the action.
    params[7] = "not a number";
    EXPECT_TRUE(m.Perform("Create Shortcut", params, kPrefix));
    ASSERT_EQ(pc.shell_links.links.size(), 1u);
    EXPECT_EQ(pc.shell_links.links[0].show_command, show);
    EXPECT_EQ(pc.shell_links.links[0].icon_index, 0);
  }
}

}  // namespace
}  // namespace qex
