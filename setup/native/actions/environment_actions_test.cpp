/*
 * Checks that "Set Environment" writes, joins or removes a registry value, tells the running
 * programs, and can be undone. One test takes a table of cases through install and undo, for the
 * user's and the system's environment. The others drive the engine themselves; where they
 * uninstall, a second run works on the same fake platform, which carries the registry and the
 * logged entries over from the first. Expected data includes the terminating zero, since the
 * registry stores it with the text.
 */
#include <gtest/gtest.h>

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

using platform::RootKey;
// Both paths have to equal the constants in environment_actions.cpp; this one lies under the
// current user's root, the next under the local machine's.
constexpr char kUserKey[] = "Environment";
constexpr char kSystemKey[] = "System\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Parameters: name, value, operation, position, log the inverse, system-wide.
std::vector<std::string> EnvParams(const std::string& value, const std::string& operation,
                                   const std::string& position, bool log = true,
                                   bool system = false) {
  // Operation "0" sets, "1" sets only when the value is absent and "2" removes. Position "0" puts
  // the text in front of the old one, "2" replaces it and "1" appends.
  return {"DEMO_PATH", value, operation, position, BoolToText(log), BoolToText(system)};
}

TEST(SetEnvironmentTest, ValuesAreSetJoinedRemovedAndUndone) {
  struct Case {
    const char* name;
    std::optional<platform::RegistryValue> prior;
    std::vector<std::string> params;
    // The value afterwards (type, text without its zero); nullopt: none.
    std::optional<std::pair<uint32_t, std::string>> expected;
    // Whether the undo brings back the state before the install. A removal and an unlogged change
    // write no entry, so they stay; removing a missing value changes nothing and so counts as
    // undone.
    bool undone;
    // The install changed the value and told the running programs.
    bool broadcast;
  };
  // Type 1 is plain text. The zero is added as a counted character, because a literal "\0" would
  // be taken as an empty string.
  auto sz = [](const std::string& text) {
    return platform::RegistryValue{1, text + std::string(1, '\0')};
  };
  // Type 2 is expandable text, and its literal needs the length 14 (13 characters and the zero) to
  // keep the zero. The value of type 4 is not text, so it is replaced instead of joined, and its
  // type and bytes go into the undo entry. "Only when absent" with a value present returns before
  // logging and broadcasting, while removing a missing value counts as success and still
  // broadcasts.
  const std::vector<Case> cases = {
      {"a new value", std::nullopt, EnvParams("C:\\b", "0", "1"),
       std::pair<uint32_t, std::string>{1, "C:\\b"}, true, true},
      {"after the old value", sz("C:\\a;"), EnvParams("C:\\b", "0", "1"),
       std::pair<uint32_t, std::string>{1, "C:\\a;C:\\b"}, true, true},
      {"in front of the old value", sz(";C:\\a"), EnvParams("C:\\b", "0", "0"),
       std::pair<uint32_t, std::string>{1, "C:\\b;C:\\a"}, true, true},
      {"an expandable old value keeps its type",
       platform::RegistryValue{2, std::string("%SystemRoot%;\0", 14)}, EnvParams("C:\\b", "0", "1"),
       std::pair<uint32_t, std::string>{2, "%SystemRoot%;C:\\b"}, true, true},
      // The undo puts back what the value replaced.
      {"replacing the old value", sz("C:\\a"), EnvParams("C:\\b", "0", "2"),
       std::pair<uint32_t, std::string>{1, "C:\\b"}, true, true},
      // The undo removes the value it made: no empty value stays.
      {"after a missing value", std::nullopt, EnvParams("C:\\b", "0", "1"),
       std::pair<uint32_t, std::string>{1, "C:\\b"}, true, true},
      {"a value of another type is replaced",
       platform::RegistryValue{4, std::string("\1\0\0\0", 4)}, EnvParams("C:\\b", "0", "1"),
       std::pair<uint32_t, std::string>{1, "C:\\b"}, true, true},
      {"only when absent, present", sz("C:\\a"), EnvParams("C:\\b", "1", "1"),
       std::pair<uint32_t, std::string>{1, "C:\\a"}, true, false},
      {"only when absent, absent", std::nullopt, EnvParams("C:\\b", "1", "1"),
       std::pair<uint32_t, std::string>{1, "C:\\b"}, true, true},
      {"removed, not put back", sz("C:\\a"), EnvParams("", "2", "1"), std::nullopt, false, true},
      {"removing a missing value", std::nullopt, EnvParams("", "2", "1"), std::nullopt, true, true},
      {"not logged, kept", std::nullopt, EnvParams("C:\\b", "0", "1", false),
       std::pair<uint32_t, std::string>{1, "C:\\b"}, false, true},
  };
  for (const bool system : {false, true}) {
    const RootKey root = system ? RootKey::kLocalMachine : RootKey::kCurrentUser;
    const std::string key = system ? kSystemKey : kUserKey;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (system ? " (system)" : " (user)"));
      // A copy, because the same cases serve both passes; item 5 is the system-wide flag.
      std::vector<std::string> params = c.params;
      params[5] = BoolToText(system);
      RunInstallAndUndo({[&](platform::FakePlatform& fake) {
                           // A neighbour in the same key, so the key is there before the install
                           // and the undo has only DEMO_PATH to deal with.
                           fake.registry.PutString(root, key, "OTHER", "x");
                           if (c.prior)
                             fake.registry.Put(root, key, "DEMO_PATH", c.prior->type,
                                               c.prior->data);
                         },
                         [&](NativeTestRun& run) {
                           const int number = AddActionStatement(run.ctx, params);
                           ASSERT_TRUE(run.engine.NativeSpooler("Set Environment", number, false));
                         },
                         [&](platform::FakePlatform& fake) {
                           EXPECT_EQ(fake.ui.setting_changes.size(), c.broadcast ? 1u : 0u);
                           const std::optional<platform::RegistryValue> value =
                               fake.registry.Get(root, key, "DEMO_PATH");
                           // Stops here on a mismatch, so that neither optional is read below
                           // while it is empty.
                           ASSERT_EQ(value.has_value(), c.expected.has_value());
                           if (!value) return;
                           EXPECT_EQ(value->type, c.expected->first);
                           EXPECT_EQ(value->data, c.expected->second + std::string(1, '\0'));
                         },
                         c.undone});
    }
  }
}

TEST(SetEnvironmentTest, TheUndoBroadcastsAndLeavesAValueChangedByOthers) {
  NativeActionTable table;
  AddNativeActions(table);
  platform::FakePlatform fake;
  fake.registry.PutString(RootKey::kCurrentUser, kUserKey, "DEMO_PATH", "C:\\a;");
  {
    NativeTestRun run(fake, table);
    // Turns "C:\a;" into "C:\a;C:\b;"; the undo entry records only the added text as the part to
    // take out.
    const int first = AddActionStatement(run.ctx, EnvParams("C:\\b;", "0", "1"));
    // DEMO_HOME does not exist yet, so its entry says "replaced" without a prior value, and the
    // undo removes it.
    const int second =
        AddActionStatement(run.ctx, {"DEMO_HOME", "C:\\home", "0", "1", "TRUE", "FALSE"});
    ASSERT_TRUE(run.engine.NativeSpooler("Set Environment", first, false));
    ASSERT_TRUE(run.engine.NativeSpooler("Set Environment", second, false));
    // The broadcast goes out once for each action, not once for the run.
    EXPECT_EQ(fake.ui.setting_changes, (std::vector<std::string>{"Environment", "Environment"}));
    EXPECT_EQ(fake.ui.broadcast_timeout_ms, 1000u);
  }
  // Another program took the text out meanwhile: the undo leaves that value as it is.
  fake.registry.PutString(RootKey::kCurrentUser, kUserKey, "DEMO_PATH", "C:\\c;");
  NativeTestRun uninstall(fake, table);
  ASSERT_TRUE(uninstall.engine.NativeSpooler("UNINSTALL", 0, false));
  // "C:\b;" is not found in "C:\c;", so the undo returns before it writes or broadcasts.
  EXPECT_EQ(fake.registry.Get(RootKey::kCurrentUser, kUserKey, "DEMO_PATH")->data,
            std::string("C:\\c;\0", 6));
  EXPECT_FALSE(fake.registry.Get(RootKey::kCurrentUser, kUserKey, "DEMO_HOME"));
  // Two from the install and one from removing DEMO_HOME.
  EXPECT_EQ(fake.ui.setting_changes.size(), 3u);
}

// Entries written by earlier runs hold only the six items of the change: a value made by the
// install still goes, not leaving an empty value behind.
TEST(SetEnvironmentTest, EntriesWithoutThePriorValueAreUndone) {
  NativeActionTable table;
  AddNativeActions(table);
  platform::FakePlatform fake;
  const MachineState before = Snapshot(fake);
  {
    NativeTestRun run(fake, table);
    const std::string root = RootKeyHandleText(RootKey::kCurrentUser);
    // "FALSE" means the text was joined: the undo cuts "C:\a" out, nothing is left and no prior
    // value is known, so the value goes.
    ASSERT_TRUE(
        LogNativeUndoAction(run.ctx, "Set Environment",
                            ToCommaText({root, kUserKey, "DEMO_A", "C:\\a", "1", "FALSE"})));
    // "TRUE" means the value was replaced: with no prior value recorded, the undo removes it
    // without reading it.
    ASSERT_TRUE(LogNativeUndoAction(run.ctx, "Set Environment",
                                    ToCommaText({root, kUserKey, "DEMO_B", "C:\\b", "2", "TRUE"})));
  }
  // The entries were logged by hand, so the values an install would have written are put in place
  // here, each with the type its entry names.
  fake.registry.PutString(RootKey::kCurrentUser, kUserKey, "DEMO_A", "C:\\a");
  fake.registry.Put(RootKey::kCurrentUser, kUserKey, "DEMO_B", 2, std::string("C:\\b\0", 5));
  NativeTestRun uninstall(fake, table);
  ASSERT_TRUE(uninstall.engine.NativeSpooler("UNINSTALL", 0, false));
  EXPECT_EQ(uninstall.ctx.Native.Result, 1);
  EXPECT_FALSE(fake.registry.Get(RootKey::kCurrentUser, kUserKey, "DEMO_A"));
  EXPECT_FALSE(fake.registry.Get(RootKey::kCurrentUser, kUserKey, "DEMO_B"));
}

TEST(SetEnvironmentTest, AFailedWriteFollowsTheErrorPolicy) {
  NativeActionTable table;
  AddNativeActions(table);
  for (const char* policy : {"IGNORE", "ABORT"}) {
    SCOPED_TRACE(policy);
    platform::FakePlatform fake;
    // Reading the old value still works, so the action gets as far as logging its undo entry
    // before the write fails.
    fake.registry.failures[platform::RegistryOperation::kCreate] = 5;
    NativeTestRun run(fake, table);
    SetVariable(run.ctx, "NATIVE_ERROR", policy, "Test");
    // Starts as success, so that the 0 of an abort can be told from a result nobody set.
    run.ctx.Native.Result = 1;
    const int number = AddActionStatement(run.ctx, EnvParams("C:\\b", "0", "1"));
    // The call returns true even under ABORT; the failure shows in Native.Result.
    ASSERT_TRUE(run.engine.NativeSpooler("Set Environment", number, false));
    const bool ignored = std::string(policy) == "IGNORE";
    EXPECT_EQ(run.ctx.Native.Result, ignored ? 1 : 0);
    // Skipping the failed write has to drop the entry logged just before it, or an uninstall would
    // undo a change that was not made.
    if (ignored) {
      EXPECT_TRUE(run.ctx.Native.RunEntries.empty());
    }
    // The broadcast follows a successful write only.
    EXPECT_TRUE(fake.ui.setting_changes.empty());
  }
}

}  // namespace
}  // namespace qex
