/*
 * Tests the native engine end to end on a fake machine: statements are spooled, performed at once
 * or from the queue, logged, and undone by a rollback or an uninstall. The main check compares
 * snapshots of the machine from before the install and after the undo. A rollback happens in the
 * run that made the changes, while an uninstall happens in a new run that has only the logs on the
 * fake disk, so a block closes the install's run first. Other tests cover the queue, progress, the
 * error and overwrite policies, pins, and a worker thread that the run no longer waits for.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/fake/fake_platform.h"
#include "setup/native/native_log_files.h"
#include "setup/native/native_log_writer.h"
#include "setup/native/native_settings.h"
#include "setup/native/native_spooler.h"
#include "setup/native/native_thread.h"
#include "setup/native/testing/fake_native_prompts.h"
#include "setup/native/testing/native_test_actions.h"
#include "setup/native/testing/native_test_run.h"
#include "setup/text/comma_text.h"
#include "setup/text/exceptions.h"
#include "setup/variables/predefined_variables.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kBase[] = "C:\\Cache\\{PKG}\\{PROD}";
const std::string kMachine = RootKeyHandleText(platform::RootKey::kLocalMachine);
const std::string kUser = RootKeyHandleText(platform::RootKey::kCurrentUser);

// A machine with a folder, a file and a registry value of the user's, and an install that
// adds to them and replaces them: statement number -> action and description.
struct Machine {
  // The statements build on each other: 4 writes into the folder that 1 creates, and 3 and 5
  // replace things put here, whose old content an undo has to bring back. Statement 6 writes a
  // default value, with an empty name, under the other root.
  Machine() {
    fake.file_system.folders.insert("C:");
    fake.file_system.folders.insert("C:\\App");
    fake.file_system.files["C:\\App\\keep.txt"] = "the user's";
    fake.registry.PutString(platform::RootKey::kLocalMachine, "SOFTWARE\\Vendor", "Existing",
                            "old");
    Add(1, "Create Folder", {"C:\\App\\Sub\\Deep"});
    Add(2, "Write Registry", {kMachine, "SOFTWARE\\Vendor\\New\\Key", "Name", "v"});
    Add(3, "Write Registry", {kMachine, "SOFTWARE\\Vendor", "Existing", "new"});
    Add(4, "Install Files", {"C:\\App\\Sub\\Deep\\new.txt", "payload"});
    Add(5, "Install Files", {"C:\\App\\keep.txt", "ours", "NEWER"});
    Add(6, "Write Registry", {kUser, "Software\\Fresh", "", "default"});
  }

  void Add(int number, const std::string& action, const std::vector<std::string>& items) {
    // The description is found by statement number when the action is spooled, while `install`
    // keeps the order in which the statements run.
    actions.descriptions[number] = ToCommaText(items);
    install.emplace_back(number, action);
  }

  // Performs the install at once or queues it and applies the queue.
  void Install(NativeTestRun& run, bool delayed) {
    for (const auto& [number, action] : install) {
      ASSERT_TRUE(run.engine.NativeSpooler(action, number, delayed));
    }
    if (delayed) {
      ASSERT_TRUE(run.engine.RunDelayedNativeActions());
    }
  }

  std::vector<std::pair<int, std::string>> install;
  platform::FakePlatform fake;
  NativeTestActions actions;
};

class NativeEngineTest : public testing::Test {
 protected:
  // Has to stand first, as the two references below are bound to its members.
  Machine m;
  platform::FakePlatform& fake = m.fake;
  NativeTestActions& actions = m.actions;
};

TEST_F(NativeEngineTest, UninstallAndRollbackPutTheMachineBackAsItWas) {
  struct Case {
    const char* name;
    bool delayed;
    bool rollback;
  };
  for (const Case& c :
       {Case{"at once, rollback", false, true}, Case{"at once, uninstall", false, false},
        Case{"queued, rollback", true, true}, Case{"queued, uninstall", true, false}}) {
    SCOPED_TRACE(c.name);
    Machine fresh;
    platform::FakePlatform& pc = fresh.fake;
    const MachineState before = Snapshot(pc);
    {
      NativeTestRun run(pc, fresh.actions.table);
      fresh.Install(run, c.delayed);
      // A statement performed at once leaves the result as it was, 0 in a new run; replaying the
      // queue sets 1.
      EXPECT_EQ(run.ctx.Native.Result, c.delayed ? 1 : 0);
      EXPECT_EQ(pc.file_system.files.at("C:\\App\\keep.txt"), "ours");
      // The stored text includes its terminating null: seven letters and the null make 8. The
      // length is passed because a plain literal would end at the null.
      EXPECT_EQ(pc.registry.Get(platform::RootKey::kCurrentUser, "Software\\Fresh", "")->data,
                std::string("default\0", 8));
      EXPECT_TRUE(pc.file_system.folders.contains("C:\\App\\Sub\\Deep"));
      // Without a real change the comparisons after the undo would prove nothing.
      ASSERT_NE(Snapshot(pc), before);
      if (c.rollback) {
        run.engine.RollbackNative();
        EXPECT_EQ(Snapshot(pc), before);
        // The logs this run began are gone again.
        EXPECT_FALSE(NativeLogsExist(run.ctx, kBase, false));
        EXPECT_FALSE(pc.file_system.folders.contains("C:\\Cache\\{PKG}"));
        continue;
      }
    }
    NativeTestRun uninstall(pc, fresh.actions.table);
    ASSERT_TRUE(uninstall.engine.NativeSpooler("UNINSTALL", 0, false));
    EXPECT_EQ(uninstall.ctx.Native.Result, 1);
    EXPECT_EQ(Snapshot(pc), before);
  }
}

// Two runs add to the same logs. The rollback of the second must stop at the first one's entries,
// and those must still be there for the uninstall, which goes back to the state before both.
TEST_F(NativeEngineTest, RollbackUndoesOnlyWhatThisRunChanged) {
  const MachineState original = Snapshot(fake);
  {
    NativeTestRun first(fake, actions.table);
    ASSERT_TRUE(first.engine.NativeSpooler("Create Folder", 1, false));
    ASSERT_TRUE(first.engine.NativeSpooler("Write Registry", 2, false));
  }
  const MachineState installed = Snapshot(fake);
  {
    NativeTestRun second(fake, actions.table);
    ASSERT_TRUE(second.engine.NativeSpooler("Write Registry", 3, false));
    ASSERT_TRUE(second.engine.NativeSpooler("Install Files", 4, false));
    ASSERT_NE(Snapshot(fake), installed);
    second.engine.RollbackNative();
    EXPECT_EQ(Snapshot(fake), installed);
    // One failure rolls back once: a second call finds nothing of this run left.
    second.engine.RollbackNative();
    EXPECT_EQ(Snapshot(fake), installed);
  }
  NativeTestRun uninstall(fake, actions.table);
  ASSERT_TRUE(uninstall.engine.NativeSpooler("UNINSTALL", 0, false));
  EXPECT_EQ(Snapshot(fake), original);
}

// A first pass counts the log entries of a full install, six for six statements; the loop then
// breaks the install off after entry 1, 2 and so on up to 6. An entry is recorded before its
// change, so the last one may describe a change that was never made, and its undo has to cope with
// that.
TEST_F(NativeEngineTest, ACrashAfterAnyEntryStillUninstallsToThePriorState) {
  size_t entries = 0;
  {
    Machine probe;
    NativeTestRun run(probe.fake, probe.actions.table);
    probe.Install(run, false);
    entries = run.ctx.Native.RunEntries.size();
  }
  ASSERT_EQ(entries, 6u);
  for (size_t crash = 1; crash <= entries; ++crash) {
    SCOPED_TRACE("crash after entry " + std::to_string(crash));
    Machine fresh;
    const MachineState before = Snapshot(fresh.fake);
    fresh.actions.crash_after_entries = static_cast<int>(crash);
    {
      NativeTestRun run(fresh.fake, fresh.actions.table);
      for (const auto& [number, action] : fresh.install) {
        run.engine.NativeSpooler(action, number, false);
        // Result -1 marks the failure; going on would perform statements after the point where the
        // process is meant to have died.
        if (run.ctx.Native.Result == -1) break;
      }
      EXPECT_EQ(run.ctx.Native.Result, -1);
      EXPECT_EQ(run.ctx.Native.ErrorText, "General setup failure");
    }
    // The process died there: the next run uninstalls from the logs alone.
    fresh.actions.crash_after_entries = -1;
    NativeTestRun uninstall(fresh.fake, fresh.actions.table);
    ASSERT_TRUE(uninstall.engine.NativeSpooler("UNINSTALL", 0, false));
    EXPECT_EQ(uninstall.ctx.Native.Result, 1);
    EXPECT_EQ(Snapshot(fresh.fake), before);
  }
}

TEST_F(NativeEngineTest, AnEntryTornByACrashIsSkippedAndTheRestUndone) {
  const MachineState before = Snapshot(fake);
  {
    NativeTestRun run(fake, actions.table);
    ASSERT_TRUE(run.engine.NativeSpooler("Create Folder", 1, false));
  }
  // The crash came while the next entry was written: its elements line is missing.
  for (size_t i = 1; i < 4; ++i) {
    // One line each is added to the logs with suffix 1 to 3 and none to the one with suffix 0, so
    // these three hold one line more. The torn entry names the user's keep.txt, which the
    // uninstall must leave as it is.
    fake.file_system.files[kBase + std::string(kNativeLogSuffixes[i])] +=
        std::string(i == 1   ? "C:\\App\\keep.txt"
                    : i == 2 ? "1024"
                             : "Win32") +
        "\r\n";
  }
  NativeTestRun uninstall(fake, actions.table);
  ASSERT_TRUE(uninstall.engine.NativeSpooler("UNINSTALL", 0, false));
  EXPECT_EQ(uninstall.ctx.Native.Result, 1);
  EXPECT_EQ(Snapshot(fake), before);
}

TEST_F(NativeEngineTest, DamagedLogsAreRefusedWithoutTouchingTheMachine) {
  {
    NativeTestRun run(fake, actions.table);
    ASSERT_TRUE(run.engine.NativeSpooler("Create Folder", 1, false));
  }
  const MachineState installed = Snapshot(fake);
  // Replaces the content of the weight log by a word that is no number. The other logs are left as
  // they were, but the engine has to refuse the set as a whole: the folder from statement 1 stays.
  fake.file_system.files[kBase + std::string(".native.weight.log")] = "much\r\n";
  NativeTestRun uninstall(fake, actions.table);
  ASSERT_TRUE(uninstall.engine.NativeSpooler("UNINSTALL", 0, false));
  EXPECT_EQ(uninstall.ctx.Native.Result, 0);
  EXPECT_NE(uninstall.ctx.Native.ErrorText.find("damaged"), std::string::npos);
  EXPECT_EQ(Snapshot(fake), installed);
  // Nothing is recorded on top of logs that do not read.
  EXPECT_FALSE(LogNativeUndoAction(uninstall.ctx, "Create File", "C:\\x"));
}

TEST_F(NativeEngineTest, QueueCarriesWeightsAndIsReplayedOnce) {
  NativeTestRun run(fake, actions.table);
  ASSERT_TRUE(run.engine.NativeSpooler("Create Folder", 1, true));
  ASSERT_TRUE(run.engine.NativeSpooler("Write Registry", 2, true));
  ASSERT_TRUE(run.engine.NativeSpooler("Install Files", 4, true));
  // Create Folder adds 1024 and Write Registry 512 when queued; Install Files adds nothing yet,
  // and its 1024 appear only in the progress once it is performed. So the replay's total is 1536
  // while the progress ends at 2560.
  EXPECT_EQ(run.ctx.Native.SpooledWeight, 1024 + 512);
  // Four strings per action: its name, statement number, description and package platform.
  EXPECT_EQ(run.ctx.Native.Queue,
            (std::vector<std::string>{"Create Folder", "1", actions.descriptions[1], "Win32",
                                      "Write Registry", "2", actions.descriptions[2], "Win32",
                                      "Install Files", "4", actions.descriptions[4], "Win32"}));
  EXPECT_TRUE(actions.performed.empty());
  ASSERT_TRUE(run.engine.RunDelayedNativeActions());
  EXPECT_EQ(run.ctx.Native.Result, 1);
  EXPECT_EQ(actions.performed, (std::vector<int>{1, 2, 4}));
  // The replay's progress total is the queue's weight.
  EXPECT_EQ(GetVariable(run.ctx.VariableStore, "Quib_thMax"), "1536");
  EXPECT_EQ(GetVariable(run.ctx.VariableStore, "NATIVE_PROGRESS"),
            std::to_string(1024 + 512 + 1024));
  EXPECT_TRUE(run.ctx.Native.Queue.empty());
  EXPECT_EQ(run.ctx.Native.SpooledWeight, 0);
  // The replay emptied the queue, so a second one succeeds without performing anything.
  ASSERT_TRUE(run.engine.RunDelayedNativeActions());
  EXPECT_EQ(actions.performed, (std::vector<int>{1, 2, 4}));
}

TEST_F(NativeEngineTest, AReplayStopsAtTheActionThatStops) {
  m.Add(7, "Stop Here", {"C:\\App\\stop.txt"});
  NativeTestRun run(fake, actions.table);
  // Statement 7 is queued between 2 and 4: the first two are performed, 7 is started and counted,
  // and 4 is never reached.
  for (int number : {1, 2, 7, 4}) {
    const std::string action = number == 7   ? "Stop Here"
                               : number == 4 ? "Install Files"
                               : number == 1 ? "Create Folder"
                                             : "Write Registry";
    ASSERT_TRUE(run.engine.NativeSpooler(action, number, true));
  }
  ASSERT_TRUE(run.engine.RunDelayedNativeActions());
  EXPECT_EQ(run.ctx.Native.Result, 0);
  EXPECT_EQ(actions.performed, (std::vector<int>{1, 2, 7}));
  EXPECT_FALSE(fake.file_system.files.contains("C:\\App\\Sub\\Deep\\new.txt"));
}

TEST_F(NativeEngineTest, RollbackProgressRunsDownAndTheCancelStaysAfterwards) {
  NativeTestRun run(fake, actions.table);
  ASSERT_TRUE(run.engine.NativeSpooler("Create Folder", 1, false));
  ASSERT_TRUE(run.engine.NativeSpooler("Write Registry", 2, false));
  std::vector<std::string> cancel_seen;
  std::vector<int64_t> positions;
  NativeInverse& folders = actions.table.inverses["Delete Folder"];
  // A copy of the original undo, taken before the next statement replaces it; the wrapper would
  // otherwise call itself.
  const auto undo = folders.undo;
  folders.undo = [&](TNativeThread& thread, const NativeUndoData& data) {
    cancel_seen.push_back(GetVariable(thread.ctx().VariableStore, "Quib_IsCancelled"));
    positions.push_back(std::stoll(GetVariable(thread.ctx().VariableStore, "Quib_thProgress")));
    return undo(thread, data);
  };
  // The run is marked as cancelled before it rolls back. The rollback clears the flag while it
  // works, so that the undo is not itself taken as cancelled, and sets it again at the end.
  UpdateVariable(run.ctx, "Quib_IsCancelled", "TRUE", "Test");
  run.engine.RollbackNative();
  EXPECT_EQ(cancel_seen, std::vector<std::string>{"FALSE"});
  EXPECT_EQ(GetVariable(run.ctx.VariableStore, "Quib_IsCancelled"), "TRUE");
  // Write Registry's entry (512 and two levels) went first: the bar stood at the total less it.
  const int64_t total = 2048 + 1536;
  // 3584 in all less 1536 leaves 2048, the folder entry's own weight, which is taken off only
  // after its undo; the bar then ends at 0.
  EXPECT_EQ(positions, std::vector<int64_t>{total - 1536});
  EXPECT_EQ(GetVariable(run.ctx.VariableStore, "Quib_thProgress"), "0");
  EXPECT_EQ(GetVariable(run.ctx.VariableStore, "Quib_thMax"), std::to_string(total));
  // The progress of the install is kept: a rollback does not count it down.
  EXPECT_EQ(GetVariable(run.ctx.VariableStore, "NATIVE_PROGRESS"), std::to_string(1024 + 512));
  EXPECT_TRUE(fake.message_boxes.shown.empty());
}

TEST_F(NativeEngineTest, ErrorPolicyAndAnswers) {
  using A = NativeAnswer;
  struct Case {
    const char* name;
    const char* policy;
    bool silent;
    int failures;
    std::vector<A> answers;
    size_t asked;
    const char* policy_after;
    const char* cancelled;
  };
  // With five failures, Yes repeats the step, which fails again, and No then skips it, so two
  // questions are asked. An answer for all rewrites the policy variable: after Yes to all, the
  // second and third failures are retried under RETRY without a question.
  const Case cases[] = {
      {"ignore skips", "IGNORE", false, 1, {}, 0, "IGNORE", "FALSE"},
      {"retry tries again", "RETRY", false, 3, {}, 0, "RETRY", "FALSE"},
      {"abort cancels", "ABORT", false, 1, {}, 0, "ABORT", "TRUE"},
      {"yes then no", "PROMPT", false, 5, {A::kYes, A::kNo}, 2, "PROMPT", "FALSE"},
      {"yes to all retries later errors", "PROMPT", false, 3, {A::kYesToAll}, 1, "RETRY", "FALSE"},
      {"no to all ignores later errors", "PROMPT", false, 3, {A::kNoToAll}, 1, "IGNORE", "FALSE"},
      {"cancel stops", "PROMPT", false, 1, {A::kCancel}, 1, "PROMPT", "TRUE"},
      {"silent asks nothing", "PROMPT", true, 1, {}, 0, "PROMPT", "FALSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NativeTestActions local;
    local.descriptions[1] = "The disk is full";
    local.failures_left = c.failures;
    NativeTestRun run(fake, local.table, c.silent);
    SetVariable(run.ctx, "NATIVE_ERROR", c.policy, "Test");
    run.prompts.answers.assign(c.answers.begin(), c.answers.end());
    run.engine.NativeSpooler("Fail Step", 1, false);
    ASSERT_EQ(run.prompts.asked.size(), c.asked);
    if (c.asked > 0) {
      EXPECT_EQ(run.prompts.asked[0].caption, "Error");
      EXPECT_EQ(run.prompts.asked[0].text, "The disk is full\r\n\r\nWould you like to try again?");
    }
    EXPECT_EQ(GetVariable(run.ctx.VariableStore, "NATIVE_ERROR"), c.policy_after);
    EXPECT_EQ(GetVariable(run.ctx.VariableStore, "Quib_IsCancelled"), c.cancelled);
    // A stop cancels the run; skipping or retrying lets the action end well.
    if (std::string(c.cancelled) == "TRUE") {
      EXPECT_EQ(run.ctx.Native.Result, 0);
      EXPECT_EQ(GetVariable(run.ctx.VariableStore, "ABORTEDONERROR"), "TRUE");
    }
  }
}

TEST_F(NativeEngineTest, OverwriteRule) {
  using A = NativeAnswer;
  struct Case {
    const char* overwrite;
    const char* older;
    bool newer;
    bool silent;
    std::vector<A> answers;
    bool asked;
    bool replaced;
    const char* policy_after;
  };
  // NEVER settles the matter first. Otherwise a file that is not newer is left out unless
  // NATIVE_OVERWRITE_OLDER is TRUE, and only a file that passes this test leads to a question
  // under PROMPT. Yes to all and No to all turn the policy into ALWAYS and NEVER.
  const Case cases[] = {
      {"NEVER", "TRUE", true, false, {}, false, false, "NEVER"},
      {"ALWAYS", "TRUE", false, false, {}, false, true, "ALWAYS"},
      {"ALWAYS", "FALSE", true, false, {}, false, true, "ALWAYS"},
      {"ALWAYS", "FALSE", false, false, {}, false, false, "ALWAYS"},
      {"PROMPT", "TRUE", false, false, {A::kYes}, true, true, "PROMPT"},
      {"PROMPT", "FALSE", true, false, {A::kNo}, true, false, "PROMPT"},
      {"PROMPT", "FALSE", false, false, {}, false, false, "PROMPT"},
      {"PROMPT", "FALSE", true, false, {A::kYesToAll}, true, true, "ALWAYS"},
      {"PROMPT", "FALSE", true, false, {A::kNoToAll}, true, false, "NEVER"},
      // A silent run never waits: it replaces, as the prompt's default.
      {"PROMPT", "FALSE", true, true, {}, false, true, "PROMPT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.overwrite) + " older " + c.older + (c.newer ? " newer" : "") +
                 (c.silent ? " silent" : ""));
    platform::FakePlatform machine;
    machine.file_system.files["C:\\App\\keep.txt"] = "the user's";
    machine.file_system.folders.insert("C:\\App");
    machine.file_system.folders.insert("C:");
    NativeTestActions local;
    local.descriptions[1] = ToCommaText({"C:\\App\\keep.txt", "ours", c.newer ? "NEWER" : ""});
    NativeTestRun run(machine, local.table, c.silent);
    SetVariable(run.ctx, "NATIVE_OVERWRITE", c.overwrite, "Test");
    SetVariable(run.ctx, "NATIVE_OVERWRITE_OLDER", c.older, "Test");
    run.prompts.answers.assign(c.answers.begin(), c.answers.end());
    // Keeping the old file is no failure: the spooler returns true in every case.
    ASSERT_TRUE(run.engine.NativeSpooler("Install Files", 1, false));
    EXPECT_EQ(!run.prompts.asked.empty(), c.asked);
    if (c.asked) {
      EXPECT_EQ(run.prompts.asked[0].caption, "Overwrite");
      EXPECT_EQ(run.prompts.asked[0].text,
                "C:\\App\\keep.txt\r\n\r\nOld file version: 1.0\r\nOld file date: 2020-01-01"
                "\r\n\r\nNew file version: 2.0\r\nNew file date: 2026-01-01\r\n\r\n"
                "Would you like to overwrite this file?");
    }
    EXPECT_EQ(machine.file_system.files.at("C:\\App\\keep.txt"),
              c.replaced ? "ours" : "the user's");
    EXPECT_EQ(GetVariable(run.ctx.VariableStore, "NATIVE_OVERWRITE"), c.policy_after);
  }
}

}  // namespace
}  // namespace qex

namespace qex {
namespace {

TEST_F(NativeEngineTest, RollbackOnlyUnderTheNativeEngineWithRollbackOn) {
  struct Case {
    const char* engine;
    const char* rollback;
    bool rolled_back;
  };
  // The engine variable has to read as true, in capitals or not. The rollback variable works the
  // other way round: `anything` leaves rollback on, and `false` turns it off.
  for (const Case& c : {Case{"TRUE", "TRUE", true}, Case{"true", "anything", true},
                        Case{"FALSE", "TRUE", false}, Case{"TRUE", "false", false}}) {
    SCOPED_TRACE(std::string(c.engine) + " " + c.rollback);
    Machine fresh;
    const MachineState before = Snapshot(fresh.fake);
    NativeTestRun run(fresh.fake, fresh.actions.table);
    ASSERT_TRUE(run.engine.NativeSpooler("Create Folder", 1, false));
    SetVariable(run.ctx, "NATIVE_ENGINE", c.engine, "Test");
    SetVariable(run.ctx, "NATIVE_ROLLBACK", c.rollback, "Test");
    run.engine.RollbackNative();
    EXPECT_EQ(Snapshot(fresh.fake) == before, c.rolled_back);
  }
}

TEST_F(NativeEngineTest, PinPinsThisRunsListAndUnpinUnpinsTheInstalledOne) {
  NativeTestRun run(fake, actions.table);
  const MachineState before = Snapshot(fake);
  EXPECT_TRUE(run.engine.NativeSpooler("PIN", 0, false));
  EXPECT_TRUE(run.engine.NativeSpooler("UNPIN", 0, false));
  EXPECT_TRUE(Snapshot(fake) == before);
  const std::string demo = "C:\\Users\\u\\Start Menu\\Demo.lnk";
  const std::string tool = "C:\\Users\\u\\Start Menu\\Tool.lnk";
  fake.file_system.folders.insert("C:\\Users\\u\\Start Menu");
  for (const std::string& link : {demo, tool}) {
    fake.file_system.WriteFile(link, "link");
    fake.shell_pins.verbs[link] = {"Pin to taskbar", "Unpin from taskbar"};
  }
  fake.file_system.folders.insert("C:\\WINDOWS\\system32");
  fake.file_system.folders.insert("C:\\WINDOWS\\system32\\en-US");
  const std::string resources = "C:\\WINDOWS\\system32\\en-US\\shell32.dll.mui";
  fake.file_system.WriteFile(resources, "resources");
  // The menu texts carry an ampersand before the access key, while the verbs above have none; the
  // match has to ignore it, or no verb would be invoked.
  fake.shell_pins.strings[{resources, 5386}] = "Pin to tas&kbar";
  fake.shell_pins.strings[{resources, 5387}] = "Unpin from tas&kbar";
  // Two different links, so that a mix-up of the run's own list and the installed one would show
  // in `invoked`.
  run.ctx.Shortcuts.Pins = {demo + "|7|"};
  run.ctx.Native.InstalledPinList = {tool + "|7|"};
  EXPECT_TRUE(run.engine.NativeSpooler("PIN", 0, false));
  EXPECT_TRUE(run.engine.NativeSpooler("UNPIN", 0, false));
  EXPECT_EQ(fake.shell_pins.invoked,
            (std::vector<std::string>{demo + ": Pin to taskbar", tool + ": Unpin from taskbar"}));
  EXPECT_EQ(GetVariable(run.ctx.VariableStore, "Quib_thProgressText"), "Unpin from taskbar");
}

// Two threads take turns under one mutex. The worker starts, says so and waits for `release`;
// meanwhile the queued messages cancel the run and the watchdog interval passes, so the replay
// returns without the worker. Only then is the worker let go, to prove that its late calls change
// nothing in the run.
TEST_F(NativeEngineTest, AWorkerGivenUpOnLeavesTheRunAlone) {
  NativeTestRun run(fake, actions.table, /*silent=*/false);
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;
  bool release = false;
  bool ended = false;
  bool thread_ended = false;
  bool kept_going = true;
  // Signals the end of the worker's thread, after whatever it does once its action is done.
  struct ThreadEndSignal {
    std::mutex& mutex;
    std::condition_variable& changed;
    bool& thread_ended;
    ~ThreadEndSignal() {
      // Notifying under the mutex keeps the test from going on and destroying the condition
      // variable while the call is still running.
      std::lock_guard lock(mutex);
      thread_ended = true;
      changed.notify_all();
    }
  };
  NativeAction& slow = actions.table.actions["Slow Copy"];
  slow.describe = [](RunContext&, int) { return std::string("C:\\App\\big.bin"); };
  slow.perform = [&](TNativeThread& thread) {
    // Being thread_local, it is destroyed when the worker's thread ends, after the action has
    // returned and given up the lock that the destructor takes.
    thread_local ThreadEndSignal end_signal{mutex, changed, thread_ended};
    std::unique_lock lock(mutex);
    started = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
    // What a copy does once the run went on without it.
    kept_going = thread.CopyProgress(4096) && thread.AddProgress("late", 100);
    thread.SetPackagePlatform("late");
    ended = true;
    changed.notify_all();
    return true;
  };
  run.ctx.Views.PackagePlatform = "x64";
  ASSERT_TRUE(run.engine.NativeSpooler("Slow Copy", 8, true));
  ASSERT_TRUE(run.engine.NativeSpooler("Create Folder", 1, true));
  // Both actions were queued under x64; the run now has x86, so the later check tells that the
  // replay did not leave the queued platform behind.
  run.ctx.Views.PackagePlatform = "x86";
  // Waits until the worker is inside its action; a cancel that came sooner could stop the replay
  // before the action began.
  fake.ui.QueueMessage([&] {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return started; });
  });
  fake.ui.QueueMessage([&] { UpdateVariable(run.ctx, "Quib_IsCancelled", "TRUE", "Test"); });
  fake.ui.QueueTimePassing(kWatchdogIntervalMs);
  ASSERT_TRUE(run.engine.RunDelayedNativeActions());
  EXPECT_EQ(GetVariable(run.ctx.VariableStore, "ABORTEDONERROR"), "TRUE");
  EXPECT_EQ(run.ctx.Views.PackagePlatform, "x86");
  EXPECT_TRUE(run.ctx.Native.Queue.empty());

  // The run goes on while the given-up worker finishes its action.
  run.ctx.Views.PackagePlatform = "x64";
  // Read before the release: a late write would show as a progress that has grown, or as the
  // platform `late`.
  const std::string progress = GetVariable(run.ctx.VariableStore, "NATIVE_PROGRESS");
  {
    std::unique_lock lock(mutex);
    release = true;
    changed.notify_all();
    // The wait frees the mutex, without which the worker could not wake and finish. The test must
    // also not return before the thread has ended, as the worker holds references to its local
    // variables.
    changed.wait(lock, [&] { return ended; });
    // The worker's last steps after its action touch only its own token.
    changed.wait(lock, [&] { return thread_ended; });
  }
  EXPECT_FALSE(kept_going);
  EXPECT_EQ(run.ctx.Views.PackagePlatform, "x64");
  EXPECT_EQ(GetVariable(run.ctx.VariableStore, "NATIVE_PROGRESS"), progress);
  // The queued action after it was not performed.
  EXPECT_TRUE(actions.performed.empty());
  EXPECT_FALSE(fake.file_system.folders.contains("C:\\App\\Sub"));
}

}  // namespace
}  // namespace qex
