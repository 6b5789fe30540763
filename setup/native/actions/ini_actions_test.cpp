/*
 * Runs the INI action against a fake platform and checks both the edited file and what the undo
 * makes of it. A statement is added to a run, the engine performs it by name, and the uninstall is
 * either a second run on the same fake machine or part of the shared install-and-undo helper. The
 * cases cover the five operations, the description text, lists changed by others, short undo
 * entries and the error policies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "setup/native/actions/native_action_table.h"
#include "setup/native/actions/testing/native_action_machine.h"
#include "setup/native/native_log_writer.h"
#include "setup/text/comma_text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kIni[] = "C:\\App\\app.ini";
constexpr char kText[] =
    "[Main]\r\n"
    "Name=Demo\r\n"
    "Plugins=a, b, c\r\n"
    "\r\n"
    "[Other]\r\n"
    "Key=1\r\n";

// Parameters: folder, file name, operation, section, key, value.
std::vector<std::string> IniParams(const std::string& operation, const std::string& section,
                                   const std::string& key, const std::string& value) {
  return {"C:\\App", "app.ini", operation, section, key, value};
}

// Operation 0 sets the key, 1 sets it only when absent, 2 removes it, 3 adds an item in front of a
// list and 4 takes one out. Taking "A" out of "a, b, c" ignores case and erases from the start of
// "a" to the start of "b", which leaves "b, c"; taking out the last item erases from the end of
// "b", so its comma goes too.
TEST(EditIniFileTest, EveryOperationIsMadeAndUndone) {
  struct Case {
    const char* name;
    // The file before; nullopt: none.
    std::optional<std::string> text;
    std::vector<std::string> params;
    // The key's value afterwards; nullopt: the key is gone.
    std::optional<std::string> expected;
    // Whether the uninstall must restore the file. Operations 2 and 4 log no undo entry, so this
    // is false when they change something, and true when the item is not found and the file is
    // never touched.
    bool undone;
  };
  const std::vector<Case> cases = {
      {"a new key", kText, IniParams("0", "Main", "New", "x"), "x", true},
      {"a new section", kText, IniParams("0", "Added", "New", "x"), "x", true},
      {"a new file", std::nullopt, IniParams("0", "Main", "New", "x"), "x", true},
      // The undo puts the value back that was replaced.
      {"replacing a value", kText, IniParams("0", "Main", "Name", "Other"), "Other", true},
      {"only when absent, present", kText, IniParams("1", "Main", "Name", "x"), "Demo", true},
      {"only when absent, absent", kText, IniParams("1", "Main", "New", "x"), "x", true},
      {"added in front of a list", kText, IniParams("3", "Main", "Plugins", "z"), "z, a, b, c",
       true},
      {"added as a new list", kText, IniParams("3", "Other", "List", "z"), "z", true},
      {"a key removed, not put back", kText, IniParams("2", "Main", "Name", ""), std::nullopt,
       false},
      {"an item removed from the middle", kText, IniParams("4", "Main", "Plugins", "b"), "a, c",
       false},
      {"the first item removed", kText, IniParams("4", "Main", "Plugins", "A"), "b, c", false},
      {"the last item removed", kText, IniParams("4", "Main", "Plugins", "c"), "a, b", false},
      {"the only item removed with its key", kText, IniParams("4", "Other", "Key", "1"),
       std::nullopt, false},
      {"an item not in the list", kText, IniParams("4", "Main", "Name", "b"), "Demo", true},
      // Only whole items count: "b" is not "bc".
      {"an item that is part of another", "[Main]\r\nPlugins=a, bc\r\n",
       IniParams("4", "Main", "Plugins", "b"), "a, bc", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string section = c.params[3];
    const std::string key = c.params[4];
    RunInstallAndUndo({[&](platform::FakePlatform& fake) {
                         fake.file_system.folders.insert("C:\\App");
                         if (c.text) fake.file_system.files[kIni] = *c.text;
                       },
                       [&](NativeTestRun& run) {
                         const int number = AddActionStatement(run.ctx, c.params);
                         ASSERT_TRUE(run.engine.NativeSpooler("Edit INI File", number, false));
                       },
                       [&](platform::FakePlatform& fake) {
                         platform::FakeFileSystem& files = fake.file_system;
                         // Presence is read from the key names, because a read with an empty
                         // default cannot tell a missing key from one without a value.
                         const std::vector<std::string> keys = files.IniKeyNames(kIni, section);
                         const bool present =
                             std::find(keys.begin(), keys.end(), key) != keys.end();
                         ASSERT_EQ(present, c.expected.has_value());
                         if (present) {
                           EXPECT_EQ(files.ReadIniValue(kIni, section, key, "", 1000), *c.expected);
                         }
                       },
                       c.undone});
  }
}

TEST(EditIniFileTest, DescriptionReadsTheStatement) {
  platform::FakePlatform fake;
  NativeActionTable table;
  AddNativeActions(table);
  NativeTestRun run(fake, table);
  SetVariable(run.ctx, "APPDIR", "C:\\App", "Test");
  // The operation is the third parameter but the last field of the description, and the worker
  // reads it from there. The doubled backslash in the folder comes out single, and the expanded
  // file name is appended as it is, which gives "C:\App\Sub\C:\App.ini".
  const int number = AddActionStatement(
      run.ctx, {"$APPDIR$\\\\Sub", "$APPDIR$.ini", "4", "S $APPDIR$", "K", "V $APPDIR$"});
  EXPECT_EQ(table.actions.at("Edit INI File").describe(run.ctx, number),
            ToCommaText({"C:\\App\\Sub\\C:\\App.ini", "S C:\\App", "K", "V C:\\App", "4"}));
}

// A list grown by two installs loses only the item of the one undone; the other's stays.
TEST(EditIniFileTest, AListItemIsTakenOutOfWhatTheListHoldsThen) {
  NativeActionTable table;
  AddNativeActions(table);
  platform::FakePlatform fake;
  fake.file_system.folders.insert("C:\\App");
  fake.file_system.files[kIni] = kText;
  {
    NativeTestRun run(fake, table);
    const int number = AddActionStatement(run.ctx, IniParams("3", "Main", "Plugins", "mine"));
    ASSERT_TRUE(run.engine.NativeSpooler("Edit INI File", number, false));
  }
  // Stands for a later install that put its own item in front. The undo reads this list, not the
  // logged "a, b, c", and erases from the start of "mine" to the start of "a". As items remain,
  // the logged value is not written back.
  fake.file_system.WriteIniValue(kIni, "Main", "Plugins", "theirs, mine, a, b, c");
  NativeTestRun uninstall(fake, table);
  ASSERT_TRUE(uninstall.engine.NativeSpooler("UNINSTALL", 0, false));
  EXPECT_EQ(fake.file_system.ReadIniValue(kIni, "Main", "Plugins", "", 1000), "theirs, a, b, c");
}

// Entries written by earlier runs hold only file, section, key and item: the undo removes the
// key and a section left empty, as nothing says they were there before.
TEST(EditIniFileTest, EntriesWithoutThePriorStateAreUndone) {
  NativeActionTable table;
  AddNativeActions(table);
  platform::FakePlatform fake;
  fake.file_system.files[kIni] = "[Main]\r\nName=Demo\r\n[Added]\r\nNew=x\r\n";
  {
    NativeTestRun run(fake, table);
    // With four items the undo takes key and section as new but the file as already there. The
    // empty item means a plain set, so "New" is deleted, then the empty section, while the file
    // stays.
    ASSERT_TRUE(
        LogNativeUndoAction(run.ctx, "Edit INI File", ToCommaText({kIni, "Added", "New", ""})));
  }
  NativeTestRun uninstall(fake, table);
  ASSERT_TRUE(uninstall.engine.NativeSpooler("UNINSTALL", 0, false));
  EXPECT_EQ(fake.file_system.files.at(kIni), "[Main]\r\nName=Demo\r\n");
}

TEST(EditIniFileTest, AFailedWriteFollowsTheErrorPolicy) {
  NativeActionTable table;
  AddNativeActions(table);
  using A = NativeAnswer;
  struct Case {
    const char* policy;
    std::vector<A> answers;
    int result;
  };
  // IGNORE passes over the failure and ABORT turns the result to 0, both without asking. PROMPT
  // asks twice: the first answer tries again, which fails again, and the second gives up with the
  // result still 1.
  for (const Case& c :
       {Case{"IGNORE", {}, 1}, Case{"ABORT", {}, 0}, Case{"PROMPT", {A::kYes, A::kNo}, 1}}) {
    SCOPED_TRACE(c.policy);
    platform::FakePlatform fake;
    fake.file_system.failing_paths.insert(kIni);
    NativeTestRun run(fake, table, false);
    SetVariable(run.ctx, "NATIVE_ERROR", c.policy, "Test");
    run.prompts.answers.assign(c.answers.begin(), c.answers.end());
    // Starts at 1 so that the 0 of an abort can be told apart. The spooler call itself returns
    // true in all three cases.
    run.ctx.Native.Result = 1;
    const int number = AddActionStatement(run.ctx, IniParams("0", "Main", "New", "x"));
    ASSERT_TRUE(run.engine.NativeSpooler("Edit INI File", number, false));
    EXPECT_EQ(run.ctx.Native.Result, c.result);
    EXPECT_EQ(run.prompts.asked.size(), c.answers.size());
    if (c.result == 1) {
      // The entry was logged before the write, so it must be gone after an ignored failure;
      // otherwise an uninstall would undo a change that was never made.
      EXPECT_TRUE(run.ctx.Native.RunEntries.empty());
    }
  }
}

}  // namespace
}  // namespace qex
