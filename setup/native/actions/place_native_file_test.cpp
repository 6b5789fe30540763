/*
 * Drives PlaceNativeFile through a small "Place" action on a fake machine, so that it runs inside
 * the same frame, undo log and engine as the real actions. A test sets up files, locks or failures
 * in the fake, places a file, and then checks the recorded end, the bytes on disk, the questions
 * asked and often the state after an undo. CompareFileVersions and NativeHeaderFiles are called
 * directly, without the action.
 */
#include "setup/native/actions/place_native_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/native/actions/action_frame.h"
#include "setup/native/actions/native_header_files.h"
#include "setup/native/actions/testing/native_action_machine.h"
#include "setup/native/testing/native_test_run.h"
#include "setup/text/comma_text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kSource[] = "C:\\Data\\new.dll";
// The folder C:\App\Bin is not part of the machine below, so placing a file here also makes the
// folder unless a test adds it first.
constexpr char kTarget[] = "C:\\App\\Bin\\new.dll";

// A machine with a source file and the engine's actions, plus an action "Place" that places
// one file: description source, target, then option words ("move", "fallback", "plain").
struct PlaceMachine : NativeActionMachine {
  PlaceMachine() {
    fake.file_system.folders = {"C:", "C:\\Data", "C:\\App"};
    // These 9 bytes are the "9" that the progress test expects.
    fake.file_system.files[kSource] = "new bytes";
    // The tests set the existing file to 100 to make the new one newer, or to 300 to make it not
    // newer.
    fake.file_system.write_times[kSource] = 200;
    // The description is looked up by statement number, and its comma text reaches the action as
    // separate fields. The lambdas capture `this`, so the machine has to outlive the runs that use
    // its table.
    table.actions["Place"] = {
        [this](RunContext&, int number) { return descriptions.at(number); },
        FramedAction([this](TNativeThread& thread, const ActionFields& fields) {
          const FileActionScope scope(thread);
          PlaceFileOptions options;
          // Words that match no option are ignored, which lets the "readonly" case pass its own
          // marker through.
          for (size_t i = 2; i < fields.size(); ++i) {
            options.move |= fields[i] == "move";
            options.plain_fallback |= fields[i] == "fallback";
            options.plain_progress |= fields[i] == "plain";
          }
          const PlacedFile placed = PlaceNativeFile(thread, fields[0], fields[1], options);
          ends.push_back(placed.end);
          at_restart.push_back(placed.at_restart);
          // Only kStop ends the action as a failure; a kept or ignored file lets the installation
          // go on.
          return placed.end != PlaceEnd::kStop;
        }),
        nullptr};
  }

  // Places the file of statement `number` at once in `run`.
  void Place(NativeTestRun& run, int number, const std::vector<std::string>& items) {
    // Stored before the spooler runs, because the action's description function throws for an
    // unknown number.
    descriptions[number] = ToCommaText(items);
    ASSERT_TRUE(run.engine.NativeSpooler("Place", number, false));
  }

  std::map<int, std::string> descriptions;
  // One entry for each call of PlaceNativeFile, in order, with `at_restart` in step; an empty list
  // shows that the action was not reached.
  std::vector<PlaceEnd> ends;
  std::vector<bool> at_restart;
};

// Compares the whole machine before and after, so a leftover folder, a lost attribute or a changed
// write time would show as well as wrong bytes. Each case runs once with a rollback and once with
// an uninstall.
TEST(PlaceNativeFileTest, PlacesTheFileAndUndoPutsBackWhatWasThere) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> existing;
    std::vector<std::string> options;
    std::string expect_at_source;  // after the install; empty: the source stays as it was
  };
  const std::vector<Case> cases = {
      {"new file in a missing folder", {}, {}, ""},
      {"replaces an older file", {{kTarget, "old bytes"}}, {}, ""},
      {"replaces a read-only file", {{kTarget, "old bytes"}}, {"readonly"}, ""},
      {"moves the file", {}, {"move"}, "(gone)"},
      {"moves over an existing file", {{kTarget, "old bytes"}}, {"move"}, "(gone)"},
  };
  for (bool rollback : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rollback ? ", rollback" : ", uninstall"));
      PlaceMachine m;
      for (const auto& [path, bytes] : c.existing) {
        // An existing target needs its folder, so the folder then belongs to the earlier state and
        // must survive the undo.
        m.fake.file_system.folders.insert("C:\\App\\Bin");
        m.fake.file_system.files[path] = bytes;
        m.fake.file_system.write_times[path] = 100;
      }
      if (!c.options.empty() && c.options[0] == "readonly") {
        // The read-only attribute must not block the replacement, and the snapshot taken below
        // requires the undo to bring it back.
        m.fake.file_system.file_attributes[kTarget] = platform::kFileAttributeReadOnly;
      }
      const MachineState before = Snapshot(m.fake);
      {
        NativeTestRun run(m.fake, m.table);
        std::vector<std::string> items = {kSource, kTarget};
        items.insert(items.end(), c.options.begin(), c.options.end());
        m.Place(run, 1, items);
        ASSERT_EQ(m.ends, std::vector<PlaceEnd>{PlaceEnd::kPlaced});
        EXPECT_EQ(m.fake.file_system.files.at(kTarget), "new bytes");
        // A copy leaves the source alone; a move takes it away until the undo moves it back.
        EXPECT_EQ(m.fake.file_system.files.contains(kSource), c.expect_at_source.empty());
        if (rollback) {
          run.engine.RollbackNative();
          EXPECT_EQ(Snapshot(m.fake), before);
          // Skips the uninstall, since the rollback has already undone the run.
          continue;
        }
      }
      // Runs after the installing run has been destroyed, so the undo cannot lean on that run's
      // state.
      m.Uninstall();
      EXPECT_EQ(Snapshot(m.fake), before);
    }
  }
}

// Covers both ways out for a locked target. The old file is renamed and the new one takes its
// place at once, or the rename fails too and the new bytes wait in the cache for a restart.
TEST(PlaceNativeFileTest, ATargetInUseIsRenamedOrReplacedAtRestart) {
  for (bool rename_fails : {false, true}) {
    SCOPED_TRACE(rename_fails ? "rename fails" : "renamed");
    PlaceMachine m;
    platform::FakeFileSystem& files = m.fake.file_system;
    files.folders.insert("C:\\App\\Bin");
    files.files[kTarget] = "old bytes";
    files.locked_paths.insert(kTarget);
    // "<file>.0" is taken: the first free number is 1.
    files.files[std::string(kTarget) + ".0"] = "other";
    // Blocks the first free name, new.dll.1, so the rename fails and the move file is used.
    if (rename_fails) files.failing_paths.insert(std::string(kTarget) + ".1");
    NativeTestRun run(m.fake, m.table);
    m.Place(run, 1, {kSource, kTarget});
    ASSERT_EQ(m.ends, std::vector<PlaceEnd>{PlaceEnd::kPlaced});
    EXPECT_EQ(m.at_restart.front(), rename_fails);
    EXPECT_EQ(run.ctx.Native.RebootNeeded, rename_fails);
    if (!rename_fails) {
      EXPECT_EQ(files.files.at(kTarget), "new bytes");
      EXPECT_EQ(files.files.at(std::string(kTarget) + ".1"), "old bytes");
      // The renamed old file is still in use, so its deletion is put off to the restart; this
      // alone does not ask for a reboot.
      EXPECT_EQ(files.deletes_on_restart, std::vector<std::string>{std::string(kTarget) + ".1"});
      continue;
    }
    const std::string move_file = "C:\\Cache\\{PKG}\\move.0";
    // Until the restart the target keeps its old bytes although the end is kPlaced, so callers
    // have to look at `at_restart`.
    EXPECT_EQ(files.files.at(kTarget), "old bytes");
    EXPECT_EQ(files.files.at(move_file), "new bytes");
    ASSERT_EQ(files.moves_on_restart.size(), 1u);
    EXPECT_EQ(files.moves_on_restart[0], std::make_pair(move_file, std::string(kTarget)));
  }
}

TEST(PlaceNativeFileTest, TheOverwriteRuleKeepsReplacesOrStops) {
  using A = NativeAnswer;
  struct Case {
    const char* name;
    const char* overwrite;
    const char* older;
    // Compared with the source's 200: at 100 the new file is newer, at 300 it is not.
    uint64_t existing_time;
    std::vector<A> answers;
    PlaceEnd end;
    const char* target_after;
  };
  // With OLDER set to FALSE a file that is not newer is kept before any question, even under
  // ALWAYS. With TRUE the date no longer protects it, and ALWAYS or PROMPT decides.
  const std::vector<Case> cases = {
      {"never", "NEVER", "TRUE", 100, {}, PlaceEnd::kKept, "old bytes"},
      {"always, newer", "ALWAYS", "FALSE", 100, {}, PlaceEnd::kPlaced, "new bytes"},
      {"always, not newer", "ALWAYS", "FALSE", 300, {}, PlaceEnd::kKept, "old bytes"},
      {"always and older", "ALWAYS", "TRUE", 300, {}, PlaceEnd::kPlaced, "new bytes"},
      {"prompt, yes", "PROMPT", "FALSE", 100, {A::kYes}, PlaceEnd::kPlaced, "new bytes"},
      {"prompt, no", "PROMPT", "FALSE", 100, {A::kNo}, PlaceEnd::kKept, "old bytes"},
      {"prompt, not newer", "PROMPT", "FALSE", 300, {}, PlaceEnd::kKept, "old bytes"},
      {"prompt, cancel", "PROMPT", "TRUE", 300, {A::kCancel}, PlaceEnd::kStop, "old bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceMachine m;
    m.fake.file_system.folders.insert("C:\\App\\Bin");
    m.fake.file_system.files[kTarget] = "old bytes";
    m.fake.file_system.write_times[kTarget] = c.existing_time;
    // The run is not silent, so that questions reach the scripted answers.
    NativeTestRun run(m.fake, m.table, /*silent=*/false);
    SetVariable(run.ctx, "NATIVE_OVERWRITE", c.overwrite, "Test");
    SetVariable(run.ctx, "NATIVE_OVERWRITE_OLDER", c.older, "Test");
    run.prompts.answers.assign(c.answers.begin(), c.answers.end());
    m.Place(run, 1, {kSource, kTarget});
    EXPECT_EQ(m.ends, std::vector<PlaceEnd>{c.end});
    EXPECT_EQ(m.fake.file_system.files.at(kTarget), c.target_after);
    // As many questions as answers: a rule that settles the matter alone must not ask.
    EXPECT_EQ(run.prompts.asked.size(), c.answers.size());
  }
}

// At the error question kYes tries again, kNo ignores the failure and kCancel stops. The IGNORE
// policy gives the same end as kNo without asking.
TEST(PlaceNativeFileTest, AFailedCopyIsRetriedIgnoredOrStops) {
  using A = NativeAnswer;
  struct Case {
    const char* name;
    const char* policy;
    std::vector<A> answers;
    PlaceEnd end;
    size_t questions;
  };
  const std::vector<Case> cases = {
      {"retry, then ignore", "PROMPT", {A::kYes, A::kNo}, PlaceEnd::kFailed, 2},
      {"ignore by policy", "IGNORE", {}, PlaceEnd::kFailed, 0},
      {"cancel", "PROMPT", {A::kCancel}, PlaceEnd::kStop, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceMachine m;
    m.fake.file_system.failing_paths.insert(kTarget);
    const MachineState before = Snapshot(m.fake);
    NativeTestRun run(m.fake, m.table, /*silent=*/false);
    SetVariable(run.ctx, "NATIVE_ERROR", c.policy, "Test");
    run.prompts.answers.assign(c.answers.begin(), c.answers.end());
    // With "fallback" an attempt makes both calls, yet the user sees one question for the pair.
    m.Place(run, 1, {kSource, kTarget, "fallback"});
    EXPECT_EQ(m.ends, std::vector<PlaceEnd>{c.end});
    ASSERT_EQ(run.prompts.asked.size(), c.questions);
    if (c.questions > 0) {
      EXPECT_EQ(run.prompts.asked[0].text, std::string("System error 5.\r\n\r\n") + kTarget +
                                               "\r\n\r\n" + run.ctx.Messages.Text(Msg::kTryAgain));
    }
    // An ignored failure takes the file's entry back; after a stop the rollback finds the
    // file missing, which counts as deleted.
    ASSERT_EQ(run.ctx.Native.RunEntries.size(), c.end == PlaceEnd::kStop ? 2u : 1u);
    // The missing folder was made before the copy was tried, so its entry comes first and stays
    // even when the file is given up; the rollback then removes the folder.
    EXPECT_EQ(run.ctx.Native.RunEntries[0].Element, "Delete Folder");
    run.engine.RollbackNative();
    EXPECT_EQ(Snapshot(m.fake), before);
  }
}

// Reads the fake's list of transfers to see which calls were made, and NATIVE_PROGRESS to see that
// bytes are neither lost nor counted twice.
TEST(PlaceNativeFileTest, ThePlainCallFollowsAFailedCallWithProgress) {
  struct Case {
    const char* name;
    bool progress_fails;
    bool progress_functions;
    bool nt;
    std::vector<std::string> options;
    std::vector<std::string> transfers;
    const char* progress;
  };
  const std::string with_progress = std::string("copy with progress ") + kSource + " -> " + kTarget;
  const std::string plain = std::string("copy plain ") + kSource + " -> " + kTarget;
  // In the "fallback" case the failed call's bytes are taken back and the plain call adds none,
  // which leaves 0; with "plain" the file's 9 bytes are added. Windows 9x adds them without being
  // told to, as it has no call with progress.
  const std::vector<Case> cases = {
      {"progress counts the bytes", false, true, true, {}, {with_progress}, "9"},
      {"fallback", true, true, true, {"fallback"}, {with_progress, plain}, "0"},
      {"fallback adds the size",
       true,
       true,
       true,
       {"fallback", "plain"},
       {with_progress, plain},
       "9"},
      {"no function", false, false, true, {"fallback"}, {plain}, "0"},
      {"Windows 9x", false, true, false, {}, {plain}, "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceMachine m;
    m.fake.file_system.folders.insert("C:\\App\\Bin");
    // Fails just the call with progress, so the plain call to the same target can still succeed.
    if (c.progress_fails) m.fake.file_system.progress_failing_paths.insert(kTarget);
    m.fake.file_system.progress_functions = c.progress_functions;
    m.fake.system_info.windows_nt = c.nt;
    NativeTestRun run(m.fake, m.table);
    std::vector<std::string> items = {kSource, kTarget};
    items.insert(items.end(), c.options.begin(), c.options.end());
    m.Place(run, 1, items);
    EXPECT_EQ(m.ends, std::vector<PlaceEnd>{PlaceEnd::kPlaced});
    EXPECT_EQ(m.fake.file_system.transfers, c.transfers);
    EXPECT_EQ(GetVariable(run.ctx.VariableStore, "NATIVE_PROGRESS"), c.progress);
  }
}

TEST(PlaceNativeFileTest, CompareFileVersionsByVersionThenByDate) {
  struct Case {
    const char* name;
    std::optional<platform::FileVersionWords> new_version;
    std::optional<platform::FileVersionWords> old_version;
    uint64_t new_time;
    uint64_t old_time;
    bool newer;
  };
  // A word holds two numbers, the higher one in its upper half: {0x00010002, 3} is 1.2.0.3. The
  // first three cases give the dates the opposite order, to prove that versions win over dates.
  // When only the new file has a version the dates decide.
  const std::vector<Case> cases = {
      {"higher version", platform::FileVersionWords{0x00010002, 0},
       platform::FileVersionWords{0x00010001, 9}, 1, 2, true},
      {"same version", platform::FileVersionWords{0x00010002, 3},
       platform::FileVersionWords{0x00010002, 3}, 2, 1, false},
      {"lower build", platform::FileVersionWords{0x00010002, 2},
       platform::FileVersionWords{0x00010002, 3}, 2, 1, false},
      {"only the old one has a version", std::nullopt, platform::FileVersionWords{1, 0}, 2, 1,
       false},
      {"only the new one has a version, older date", platform::FileVersionWords{1, 0}, std::nullopt,
       1, 2, false},
      {"no versions, later date", std::nullopt, std::nullopt, 2, 1, true},
      {"0.0.0.0 counts as none", platform::FileVersionWords{0, 0}, std::nullopt, 2, 1, true},
      {"no versions, same date", std::nullopt, std::nullopt, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FakePlatform fake;
    RunContext ctx(fake.Seams());
    fake.file_system.files = {{"new", ""}, {"old", ""}};
    fake.file_system.write_times = {{"new", c.new_time}, {"old", c.old_time}};
    // The entry is left out for a file without a version, which is different from an entry of
    // zeros; both have to lead to the date comparison.
    if (c.new_version) fake.system_info.file_versions["new"] = *c.new_version;
    if (c.old_version) fake.system_info.file_versions["old"] = *c.old_version;
    const NativeFileFacts facts = CompareFileVersions(ctx, "new", "old");
    EXPECT_EQ(facts.Newer, c.newer);
  }
  platform::FakePlatform fake;
  RunContext ctx(fake.Seams());
  fake.file_system.files = {{"new", ""}};
  // The upper and lower halves of the two words give 2, 3, 4 and 5.
  fake.system_info.file_versions["new"] = {0x00020003, 0x00040005};
  // 2020-01-02 03:04:05 UTC as a file time.
  fake.file_system.write_times["new"] = 132224078450000000ull;
  // "missing" has neither a version nor a time in the fake, so both texts fall back to their
  // messages.
  const NativeFileFacts facts = CompareFileVersions(ctx, "new", "missing");
  EXPECT_EQ(facts.NewVersion, "2.3.4.5");
  EXPECT_EQ(facts.OldVersion, "<no version information>");
  EXPECT_EQ(facts.NewDate, "1/2/2020 3:04:05");
  EXPECT_EQ(facts.OldDate, "<unknown date>");
}

// The list is flat: a name followed by NEWHEADER opens a header, and pairs of file and second text
// follow until the next one. H3 ends the list with no pairs and H4 does not occur, and both give
// an empty result.
TEST(NativeHeaderFilesTest, AHeadersFilesRunToTheNextHeader) {
  platform::FakePlatform fake;
  RunContext ctx(fake.Seams());
  ctx.SetupDataFolder = "D:\\Setup\\data";
  ctx.Script.NativeHeaders = {"H1", "NEWHEADER", "a.dll", "",    "sub\\b.exe", "bin\\",
                              "H2", "NEWHEADER", "c.txt", "x\\", "H3",         "NEWHEADER"};
  const std::vector<NativeHeaderFile> first = NativeHeaderFiles(ctx, "H1");
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].Source, "D:\\Setup\\data\\a.dll");
  // The subfolder is kept below the data folder, while RelativePath holds the file as the header
  // names it.
  EXPECT_EQ(first[1].Source, "D:\\Setup\\data\\sub\\b.exe");
  EXPECT_EQ(first[1].RelativePath, "sub\\b.exe");
  EXPECT_EQ(first[1].Second, "bin\\");
  ASSERT_EQ(NativeHeaderFiles(ctx, "H2").size(), 1u);
  EXPECT_TRUE(NativeHeaderFiles(ctx, "H3").empty());
  EXPECT_TRUE(NativeHeaderFiles(ctx, "H4").empty());
}

}  // namespace
}  // namespace qex
