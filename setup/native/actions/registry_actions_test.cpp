/*
 * These tests run the registry actions through the native engine against a fake platform, so no
 * real registry is touched. Most of the write cases go through RunInstallAndUndo, which takes a
 * setup step, the action, a check of the result and, where given, whether the undo should restore
 * the machine. The others build a NativeTestRun themselves to look at descriptions, error prompts,
 * undo entries, progress or the result code. Statements are made with AddActionStatement, whose
 * parameters are numbered from 1 when the describe functions read them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "setup/native/actions/action_frame.h"
#include "setup/native/actions/native_action_table.h"
#include "setup/native/actions/native_registry_writes.h"
#include "setup/native/actions/testing/native_action_machine.h"
#include "setup/native/native_thread.h"
#include "setup/text/comma_text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using platform::RootKey;
constexpr RootKey kRegistryTestRoot = RootKey::kLocalMachine;

// Registry data holds zero bytes, at which a string built from a bare literal would stop, so the
// length is given. It must count the zeros written in the literal: "text\0" is 5.
std::string Bytes(const char* text, size_t size) { return std::string(text, size); }

// The statement's parameters: keep flag, root, key, name, data, then the type as the statement
// gives it (string flag, integer flag or type name).
std::vector<std::string> WriteParams(const std::string& root, const std::string& key,
                                     const std::string& name, const std::string& data,
                                     const std::string& type, bool keep = false) {
  // "INTEGER" becomes the flags FALSE and TRUE, while "APPEND" becomes FALSE followed by the name
  // itself. Passing "FALSE" as the type leaves both flags off, which is how the unknown type is
  // tested.
  const bool string = type == "STRING";
  const bool integer = type == "INTEGER";
  // The value "10" is what the description compares with to keep a value at uninstall.
  return {keep ? "10" : "0",
          root,
          key,
          name,
          data,
          string ? "TRUE" : "FALSE",
          string ? "FALSE" : (integer ? "TRUE" : type)};
}

// A failed ASSERT returns from this helper only, so the calling test would go on. The spooler is
// expected to return true even for a run that ends up cancelled, so callers must check the outcome
// separately.
void Spool(NativeTestRun& run, const std::string& action, const std::vector<std::string>& params) {
  const int number = AddActionStatement(run.ctx, params);
  ASSERT_TRUE(run.engine.NativeSpooler(action, number, false));
}

TEST(WriteRegistryTest, EveryTypeIsWrittenAndUndone) {
  struct Case {
    const char* name;
    // Without a value here the action meets a name that does not exist yet, so its undo is a
    // deletion instead of a restore.
    std::optional<platform::RegistryValue> prior;
    std::vector<std::string> params;
    std::string key;
    // No value means that the action must leave nothing under the name.
    std::optional<platform::RegistryValue> expected;
    // False marks the write that is meant to outlast the undo.
    bool undone;
  };
  const std::string kKey = "SOFTWARE\\Vendor\\App";
  // Types are given as raw registry numbers: 1 string, 2 expandable string, 3 binary, 4 integer, 7
  // multi-string. The expected bytes include the closing zeros, one for a string and two for a
  // multi-string.
  const std::vector<Case> cases = {
      {"a string under new keys", std::nullopt,
       WriteParams("2", "SOFTWARE\\Vendor\\New\\Deep", "Name", "text", "STRING"),
       "SOFTWARE\\Vendor\\New\\Deep", platform::RegistryValue{1, Bytes("text\0", 5)}, true},
      {"a string replacing the user's", platform::RegistryValue{1, Bytes("old\0", 4)},
       WriteParams("2", kKey, "Name", "new", "STRING"), kKey,
       platform::RegistryValue{1, Bytes("new\0", 4)}, true},
      {"the default value", std::nullopt, WriteParams("2", kKey, "", "default", "STRING"), kKey,
       platform::RegistryValue{1, Bytes("default\0", 8)}, true},
      {"an integer", std::nullopt, WriteParams("2", kKey, "Name", "42", "INTEGER"), kKey,
       platform::RegistryValue{4, Bytes("\x2a\0\0\0", 4)}, true},
      {"a negative integer", std::nullopt, WriteParams("2", kKey, "Name", "-1", "INTEGER"), kKey,
       platform::RegistryValue{4, Bytes("\xff\xff\xff\xff", 4)}, true},
      {"a hexadecimal integer replacing a string", platform::RegistryValue{1, Bytes("x\0", 2)},
       WriteParams("2", kKey, "Name", "$10", "INTEGER"), kKey,
       platform::RegistryValue{4, Bytes("\x10\0\0\0", 4)}, true},
      {"an expandable string", std::nullopt,
       WriteParams("2", kKey, "Name", "%WINDIR%\\x", "EXPANDSTRING"), kKey,
       platform::RegistryValue{2, Bytes("%WINDIR%\\x\0", 11)}, true},
      {"appended to a missing value", std::nullopt, WriteParams("2", kKey, "List", "c", "APPEND"),
       kKey, platform::RegistryValue{7, Bytes("c\0\0", 3)}, true},
      {"appended to a list", platform::RegistryValue{7, Bytes("a\0b\0\0", 5)},
       WriteParams("2", kKey, "List", "c", "APPEND"), kKey,
       platform::RegistryValue{7, Bytes("a\0b\0c\0\0", 7)}, true},
      {"prepended to a list", platform::RegistryValue{7, Bytes("a\0b\0\0", 5)},
       WriteParams("2", kKey, "List", "c", "PREPEND"), kKey,
       platform::RegistryValue{7, Bytes("c\0a\0b\0\0", 7)}, true},
      {"appended to a plain string", platform::RegistryValue{1, Bytes("plain\0", 6)},
       WriteParams("2", kKey, "List", "c", "APPEND"), kKey,
       platform::RegistryValue{7, Bytes("c\0\0", 3)}, true},
      // An empty first string would end the list before the item.
      {"appended to an empty list", platform::RegistryValue{7, Bytes("\0", 1)},
       WriteParams("2", kKey, "List", "c", "APPEND"), kKey,
       platform::RegistryValue{7, Bytes("c\0\0", 3)}, true},
      {"binary data", std::nullopt, WriteParams("2", kKey, "Bin", "00ff10", "BINARY"), kKey,
       platform::RegistryValue{3, Bytes("\0\xff\x10", 3)}, true},
      {"kept at uninstall", std::nullopt, WriteParams("2", kKey, "Name", "kept", "STRING", true),
       kKey, platform::RegistryValue{1, Bytes("kept\0", 5)}, false},
      {"an unknown type writes nothing", std::nullopt, WriteParams("2", kKey, "Name", "x", "FALSE"),
       kKey, std::nullopt, true},
      {"binary data that is no hexadecimal writes nothing", std::nullopt,
       WriteParams("2", kKey, "Bin", "0g", "BINARY"), kKey, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Index 3 is the value name in the order that WriteParams builds; the key is held in the case
    // a second time for the lookups.
    const std::string name = c.params[3];
    RunInstallAndUndo(
        {[&](platform::FakePlatform& fake) {
           // This neighbour makes SOFTWARE\Vendor exist before each case, while the keys below it
           // that a case writes to exist only if a prior value creates them.
           fake.registry.PutString(kRegistryTestRoot, "SOFTWARE\\Vendor\\Other", "Keep", "yes");
           if (c.prior)
             fake.registry.Put(kRegistryTestRoot, c.key, name, c.prior->type, c.prior->data);
         },
         [&](NativeTestRun& run) { Spool(run, "Write Registry", c.params); },
         [&](platform::FakePlatform& fake) {
           const std::optional<platform::RegistryValue> value =
               fake.registry.Get(kRegistryTestRoot, c.key, name);
           // ASSERT leaves the lambda on a mismatch, so the reads through both optionals below
           // happen only when both hold a value.
           ASSERT_EQ(value.has_value(), c.expected.has_value());
           if (!value) return;
           EXPECT_EQ(value->type, c.expected->type);
           EXPECT_EQ(value->data, c.expected->data);
         },
         c.undone});
  }
}

// Only the describe function is called here, so nothing is written and the comma text can be
// compared whole, including its field order.
TEST(WriteRegistryTest, DescriptionReadsTheStatement) {
  platform::FakePlatform fake;
  NativeActionTable table;
  AddNativeActions(table);
  NativeTestRun run(fake, table);
  // The name between dollar signs in the first case is replaced by this value, in key, name and
  // data alike.
  SetVariable(run.ctx, "APP", "Demo", "Test");
  const NativeAction& action = table.actions.at("Write Registry");
  struct Case {
    const char* all_users;
    std::vector<std::string> params;
    std::string description;
  };
  // Root "4" becomes "2" when ALLUSERS is TRUE and "1" when it is FALSE. The last case shows that
  // another root, "0", stays as it is even when ALLUSERS is TRUE, and that a type name passes
  // through unchanged.
  const Case cases[] = {
      {"TRUE",
       {"10", "4", "SOFTWARE\\$APP$", "$APP$", "v $APP$", "TRUE", "FALSE"},
       ToCommaText({"TRUE", "2", "SOFTWARE\\Demo", "Demo", "v Demo", "STRING"})},
      {"FALSE",
       {"0", "4", "Software", "N", "1", "FALSE", "TRUE"},
       ToCommaText({"FALSE", "1", "Software", "N", "1", "INTEGER"})},
      {"TRUE",
       {"0", "0", ".txt", "", "a", "FALSE", "APPEND"},
       ToCommaText({"FALSE", "0", ".txt", "", "a", "APPEND"})},
  };
  for (const Case& c : cases) {
    // Set anew for each case, before describing, because root "4" is resolved at that moment.
    SetVariable(run.ctx, "ALLUSERS", c.all_users, "Test");
    const int number = AddActionStatement(run.ctx, c.params);
    EXPECT_EQ(action.describe(run.ctx, number), c.description);
  }
}

// A write that fails (the value's data, or the registry) follows the error policy; a skipped
// write leaves no undo entry behind, and no answer makes the run retry for ever.
TEST(WriteRegistryTest, FailuresFollowTheErrorPolicy) {
  using A = NativeAnswer;
  struct Case {
    const char* name;
    std::string data;
    // True makes the fake registry refuse to create the key; the data of those rows is a valid
    // integer, so the registry is the only cause of failure.
    bool registry_fails;
    const char* policy;
    std::vector<A> answers;
    // The number of questions put to the user; under IGNORE, RETRY and ABORT it must be zero.
    size_t asked;
    const char* cancelled;
  };
  // The two kinds of failure differ in what a retry does. Bad data is asked about once, and
  // answering yes ends the matter as if ignored. A refusing registry is really tried again after
  // yes, fails again and asks a second time, where no skips the write.
  const Case cases[] = {
      {"no integer, ignored", "abc", false, "IGNORE", {}, 0, "FALSE"},
      {"no integer, retried without end", "abc", false, "RETRY", {}, 0, "FALSE"},
      {"no integer, aborted", "abc", false, "ABORT", {}, 0, "TRUE"},
      {"no integer, asked and retried", "abc", false, "PROMPT", {A::kYes}, 1, "FALSE"},
      {"no integer, asked and cancelled", "abc", false, "PROMPT", {A::kCancel}, 1, "TRUE"},
      {"registry refuses, ignored", "7", true, "IGNORE", {}, 0, "FALSE"},
      {"registry refuses, asked twice", "7", true, "PROMPT", {A::kYes, A::kNo}, 2, "FALSE"},
  };
  NativeActionTable table;
  AddNativeActions(table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own machine, so neither a value nor a set failure carries over to the
    // next.
    platform::FakePlatform fake;
    if (c.registry_fails) fake.registry.failures[platform::RegistryOperation::kCreate] = 5;
    NativeTestRun run(fake, table, false);
    SetVariable(run.ctx, "NATIVE_ERROR", c.policy, "Test");
    run.prompts.answers.assign(c.answers.begin(), c.answers.end());
    Spool(run, "Write Registry", WriteParams("2", "SOFTWARE\\V", "N", c.data, "INTEGER"));
    EXPECT_FALSE(fake.registry.Get(kRegistryTestRoot, "SOFTWARE\\V", "N"));
    // Bad data is turned down before an undo entry is made. For a refused write the entry was
    // logged first, so an empty list shows that it was taken back.
    EXPECT_TRUE(run.ctx.Native.RunEntries.empty());
    ASSERT_EQ(run.prompts.asked.size(), c.asked);
    for (const auto& question : run.prompts.asked) {
      const std::string code = c.registry_fails ? "5" : "1700";
      // A search limited to position 0 returns 0 only if the text begins with the expected words,
      // so this is a test of the prefix. The rest of the subject is left open.
      EXPECT_EQ(question.text.rfind("System error " + code + ".\r\n\r\nHKEY_LOCAL_MACHINE\\", 0),
                0u)
          << question.text;
    }
    // Ignoring or skipping a write must not cancel the run; only ABORT and the cancel answer do.
    EXPECT_EQ(GetVariable(run.ctx.VariableStore, "Quib_IsCancelled"), c.cancelled);
  }
}

// On a fake 64-bit system the same statement must land under WOW6432Node for a Win32 package and
// directly under SOFTWARE for an x64 one. Both places are checked each time, so a write to both
// would fail.
TEST(WriteRegistryTest, UsesThePackagesRegistryView) {
  for (const char* platform_name : {"Win32", "x64"}) {
    SCOPED_TRACE(platform_name);
    RunInstallAndUndo(
        {[](platform::FakePlatform& fake) { fake.SetWow64(true); },
         [&](NativeTestRun& run) {
           // Must be set before the action is spooled, as the write depends on the package's
           // platform.
           run.ctx.Views.PackagePlatform = platform_name;
           Spool(run, "Write Registry", WriteParams("2", "SOFTWARE\\Vendor", "N", "v", "STRING"));
         },
         [&](platform::FakePlatform& fake) {
           const bool wow = std::string(platform_name) == "Win32";
           EXPECT_EQ(fake.registry.Get(kRegistryTestRoot, "SOFTWARE\\WOW6432Node\\Vendor", "N")
                         .has_value(),
                     wow);
           EXPECT_EQ(fake.registry.Get(kRegistryTestRoot, "SOFTWARE\\Vendor", "N").has_value(),
                     !wow);
         }});
  }
}

// An action of other engineers' kind: writes through the nested writers and checks that it is
// still itself afterwards.
bool WriteNested(TNativeThread& thread, const std::vector<std::string>& fields) {
  // Kept to compare after the nested writers have run, since they must give the thread its own
  // description back.
  const std::string description = thread.Description;
  // The last argument is the keep flag: the first two writes log an undo, the third does not.
  if (!WriteRegistryString(thread, kRegistryTestRoot, "SOFTWARE\\Nested", "Text", fields[0],
                           false) ||
      !WriteRegistryInteger(thread, kRegistryTestRoot, "SOFTWARE\\Nested", "Count", 7, false) ||
      !WriteRegistryString(thread, kRegistryTestRoot, "SOFTWARE\\Kept", "Text", "x", true)) {
    return false;
  }
  // The conditions are tested before AddProgress, so a thread state that was not restored leaves
  // the progress short of 100 and the test fails.
  return thread.Mode == "Nested Writes" && thread.Description == description && !thread.Nested &&
         thread.AddProgress("done", 100);
}

TEST(WriteRegistryTest, NestedWritersLogTheirOwnUndoAndAddNoProgress) {
  NativeActionTable table;
  AddNativeActions(table);
  // The describe function returns "hello", which reaches WriteNested as its field 0 and is the
  // text it writes.
  table.actions["Nested Writes"] = {[](RunContext&, int) { return std::string("hello"); },
                                    FramedAction(WriteNested), nullptr};
  platform::FakePlatform fake;
  fake.file_system.folders.insert("C:");
  // Text has an earlier value and Count has none, so the uninstall has to cover both a restore and
  // a deletion.
  fake.registry.PutString(kRegistryTestRoot, "SOFTWARE\\Nested", "Text", "before");
  const MachineState before = Snapshot(fake);
  {
    // The inner block ends this run before the uninstall starts on the same fake machine.
    NativeTestRun run(fake, table);
    ASSERT_TRUE(run.engine.NativeSpooler("Nested Writes", 1, false));
    EXPECT_EQ(fake.registry.Get(kRegistryTestRoot, "SOFTWARE\\Nested", "Text")->data,
              Bytes("hello\0", 6));
    EXPECT_EQ(fake.registry.Get(kRegistryTestRoot, "SOFTWARE\\Nested", "Count")->data,
              Bytes("\x07\0\0\0", 4));
    // Only the outer action counts.
    EXPECT_EQ(GetVariable(run.ctx.VariableStore, "NATIVE_PROGRESS"), "100");
    // One entry each for Text and Count; the kept write adds none.
    EXPECT_EQ(run.ctx.Native.RunEntries.size(), 2u);
  }
  // A new run shares only the fake machine and the action table with the first, not its context.
  NativeTestRun uninstall(fake, table);
  ASSERT_TRUE(uninstall.engine.NativeSpooler("UNINSTALL", 0, false));
  // The kept value is the only change left.
  EXPECT_TRUE(fake.registry.Get(kRegistryTestRoot, "SOFTWARE\\Kept", "Text"));
  // Removed by hand so that the snapshot comparison covers everything else; 0 is the success code.
  ASSERT_EQ(fake.registry.DeleteKey(kRegistryTestRoot, "SOFTWARE\\Kept", 0), 0u);
  EXPECT_EQ(Snapshot(fake), before);
}

TEST(CreateFileTypeTest, WritesTheTypeValueByValueAndUndoesEachWrite) {
  RunInstallAndUndo(
      {[](platform::FakePlatform& fake) {
         // The user's association of ".log" is taken over, and given back at uninstall.
         fake.registry.PutString(RootKey::kClassesRoot, ".log", "", "txtfile");
       },
       [](NativeTestRun& run) {
         // The prefix fills fields 0 to 4: key, program, description, icon file and icon index.
         run.ctx.Native.DescriptionPrefix = {"Demo.Document", "C:\\App\\demo.exe", "Demo document",
                                             "C:\\App\\demo.exe", "1"};
         // Each verb is made into comma text and the results are joined the same way again,
         // matching the two levels that CreateFileType takes apart. The first verb has no DDE
         // message, the second has all five parts.
         const std::string verbs = ToCommaText(
             {ToCommaText({"open", "\"%1\"", "", "", ""}),
              ToCommaText({"print", "/p \"%1\"", "[print(\"%1\")]", "Demo", "System"})});
         // The first five parameters stay empty because only 6 and 7 are read from the statement.
         const int number = AddActionStatement(
             run.ctx, {"", "", "", "", "", ToCommaText({".dem", ".log"}), verbs});
         ASSERT_TRUE(run.engine.NativeSpooler("Create File Type", number, false));
         // The total comes from the action's own single progress step, as the nested writes add
         // nothing.
         EXPECT_EQ(GetVariable(run.ctx.VariableStore, "NATIVE_PROGRESS"), "5120");
       },
       [](platform::FakePlatform& fake) {
         auto text = [&](const std::string& key) {
           const std::optional<platform::RegistryValue> value =
               fake.registry.Get(RootKey::kClassesRoot, key, "");
           // The marker tells a missing value from one that is present but empty.
           return value ? value->data : std::string("<none>");
         };
         EXPECT_EQ(text("Demo.Document"), Bytes("Demo document\0", 14));
         // File and index are joined by a comma: 17 characters and the closing zero make 18 bytes.
         EXPECT_EQ(text("Demo.Document\\DefaultIcon"), Bytes("C:\\App\\demo.exe,1\0", 18));
         EXPECT_EQ(text(".dem"), Bytes("Demo.Document\0", 14));
         EXPECT_EQ(text(".log"), Bytes("Demo.Document\0", 14));
         EXPECT_EQ(text("Demo.Document\\Shell\\open\\Command"),
                   Bytes("\"C:\\App\\demo.exe\" \"%1\"\0", 23));
         // With no DDE message the loop goes on to the next verb before the ddeexec keys.
         EXPECT_EQ(text("Demo.Document\\Shell\\open\\ddeexec"), "<none>");
         EXPECT_EQ(text("Demo.Document\\Shell\\print\\Command"),
                   Bytes("\"C:\\App\\demo.exe\" /p \"%1\"\0", 26));
         EXPECT_EQ(text("Demo.Document\\Shell\\print\\ddeexec"), Bytes("[print(\"%1\")]\0", 14));
         EXPECT_EQ(text("Demo.Document\\Shell\\print\\ddeexec\\application"), Bytes("Demo\0", 5));
         EXPECT_EQ(text("Demo.Document\\Shell\\print\\ddeexec\\topic"), Bytes("System\0", 7));
       }});
}

// The type's own key is written first, so with setting values refused and the ABORT policy the
// action must end there.
TEST(CreateFileTypeTest, AFailedWriteEndsTheAction) {
  NativeActionTable table;
  AddNativeActions(table);
  platform::FakePlatform fake;
  fake.registry.failures[platform::RegistryOperation::kSet] = 5;
  NativeTestRun run(fake, table);
  SetVariable(run.ctx, "NATIVE_ERROR", "ABORT", "Test");
  run.ctx.Native.DescriptionPrefix = {"Demo.Document", "C:\\demo.exe", "Demo", "", ""};
  const int number = AddActionStatement(run.ctx, {"", "", "", "", "", ".dem", ""});
  // Set to 1 beforehand so that the 0 checked below can only come from the failed run.
  run.ctx.Native.Result = 1;
  run.engine.NativeSpooler("Create File Type", number, false);
  EXPECT_EQ(run.ctx.Native.Result, 0);
  // The extension comes after the type's description in the order of writes, so its key must not
  // exist.
  EXPECT_FALSE(fake.registry.HasKey(RootKey::kClassesRoot, ".dem"));
}

}  // namespace
}  // namespace qex
