/*
 * Checks that each kind of change yields the right inverse entry, and that files and memory stay
 * in step when entries are recorded, dropped, refused or sent to another base. The fixture
 * provides a fake platform with a few existing folders and one registry key, and the tests compare
 * the files at the default base with the run's state in ctx.Native. The changes themselves are
 * never made, only recorded. Later tests cover saving loaded logs after their folder has gone, and
 * telling whether the package is installed natively.
 */
#include "setup/native/native_log_writer.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/native/native_log_files.h"
#include "setup/text/comma_text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The default base that follows from the fixture's settings: the overridden cache root, the
// package code as folder and the product code as the start of the file names.
constexpr char kLogBase[] = "C:\\Cache\\{PKG}\\{PROD}";

class NativeLogWriterTest : public testing::Test {
 protected:
  NativeLogWriterTest() : ctx(fake.Seams()) {
    SetVariable(ctx, "OVERRIDECACHE", "C:\\Cache\\", "Test");
    // An empty value leaves logging on and selects the default base; tests overwrite it to turn
    // logging off or to name another base.
    SetVariable(ctx, "NATIVE_LOGGING", "", "Test");
    ctx.Script.PackageCode = "{PKG}";
    ctx.Script.ProductCode = "{PROD}";
    ctx.Views.PackagePlatform = "x64";
    // These folders and the key below are where the search for missing levels stops. Changing them
    // changes the expected level lists and weights.
    fake.file_system.folders.insert("C:");
    fake.file_system.folders.insert("C:\\App");
    fake.registry.PutString(platform::RootKey::kLocalMachine, "SOFTWARE\\Vendor", "", "x");
  }

  // Reads from the files and not from ctx.Native, so that a test can compare the two.
  std::vector<NativeLogEntry> OnDisk() { return ReadNativeLogs(ctx, kLogBase).entries; }

  // Has to stay before ctx, which is built from its seams.
  platform::FakePlatform fake;
  RunContext ctx;
};

// The cases run one after another in the same context, so the final comparison also proves that
// the entries keep their order. Expected data in quotes shows a target with commas kept as one
// item, while a plain path needs no quotes.
TEST_F(NativeLogWriterTest, RecordsTheInverseOfEachKindOfChange) {
  const std::string machine = RootKeyHandleText(platform::RootKey::kLocalMachine);
  struct Case {
    const char* action;
    std::string target;
    NativeLogEntry entry;
  };
  const Case cases[] = {
      {"Create File", "C:\\App\\a.dll", {"Delete File", "C:\\App\\a.dll", 1024, "x64"}},
      {"Register File", "C:\\App\\a.dll", {"Unregister File", "C:\\App\\a.dll", 102400, "x64"}},
      {"Share File", "C:\\App\\a.dll", {"Unshare File", "C:\\App\\a.dll", 512, "x64"}},
      {"Share Self Registering File",
       "C:\\App\\a.dll",
       {"Unshare Self Registering File", "C:\\App\\a.dll", 102912, "x64"}},
      {"Install Assembly",
       "Lib, Version=1.0",
       {"Remove Assembly", "\"Lib, Version=1.0\"", 102400, "x64"}},
      {"Create Service", "svc", {"Delete Service", "svc", 5120, "x64"}},
      {"Install ODBC Driver",
       "Drv,C:\\d.dll,C:\\s.dll",
       {"Delete ODBC Driver", "\"Drv,C:\\d.dll,C:\\s.dll\"", 10240, "x64"}},
      {"Set Environment",
       "2,Env,PATH,C:\\App,2,FALSE",
       {"Delete Environment", "\"2,Env,PATH,C:\\App,2,FALSE\"", 1024, "x64"}},
      {"Edit INI File",
       "C:\\a.ini,S,K,V",
       {"Remove INI Entry", "\"C:\\a.ini,S,K,V\"", 10240, "x64"}},
      {"Create ODBC DSN", "Dsn,Drv,TRUE", {"Remove ODBC DSN", "\"Dsn,Drv,TRUE\"", 5120, "x64"}},
      // Two new levels below an existing folder, deepest first.
      {"Create Folder",
       "C:\\App\\One\\Two\\",
       {"Delete Folder", "C:\\App\\One\\Two,C:\\App\\One", 2048, "x64"}},
      // Two new key levels below an existing key.
      {"Write Registry",
       ToCommaText({machine, "SOFTWARE\\Vendor\\A\\B", "Value"}),
       {"Delete Registry",
        ToCommaText({machine, "SOFTWARE\\Vendor\\A\\B", "Value", "SOFTWARE\\Vendor\\A\\B",
                     "SOFTWARE\\Vendor\\A"}),
        1536, "x64"}},
      {"Write Registry",
       ToCommaText({machine, "SOFTWARE\\Vendor", "Value"}),
       {"Delete Registry", ToCommaText({machine, "SOFTWARE\\Vendor", "Value"}), 512, "x64"}},
  };
  std::vector<NativeLogEntry> expected;
  for (const Case& c : cases) {
    // Stops at the first failure, because a missing entry would shift all that follow in the
    // comparison.
    ASSERT_TRUE(LogNativeUndoAction(ctx, c.action, c.target)) << c.action;
    expected.push_back(c.entry);
  }
  EXPECT_EQ(OnDisk(), expected);
  EXPECT_EQ(ctx.Native.RunEntries, expected);

  // An existing folder records nothing; an action without inverse neither.
  ASSERT_TRUE(LogNativeUndoAction(ctx, "Create Folder", "C:\\App"));
  // An action without an inverse still reports success, so its caller is not held back.
  ASSERT_TRUE(LogNativeUndoAction(ctx, "Control Service", "svc"));
  EXPECT_EQ(OnDisk().size(), expected.size());
}

TEST_F(NativeLogWriterTest, LoggingOffRecordsAndDropsNothing) {
  ASSERT_TRUE(LogNativeUndoAction(ctx, "Create File", "C:\\App\\a.dll"));
  // Written in lower case on purpose: the switch must work regardless of case.
  SetVariable(ctx, "NATIVE_LOGGING", "false", "Test");
  ASSERT_TRUE(LogNativeUndoAction(ctx, "Create File", "C:\\App\\b.dll"));
  // Dropping while logging is off must leave the entry for a.dll alone, which is why one entry is
  // expected at the end.
  DropLastNativeLogEntry(ctx);
  SetVariable(ctx, "NATIVE_LOGGING", "", "Test");
  EXPECT_EQ(OnDisk().size(), 1u);
}

TEST_F(NativeLogWriterTest, DroppedEntryLeavesMemoryAndFiles) {
  ASSERT_TRUE(LogNativeUndoAction(ctx, "Create File", "C:\\App\\a.dll"));
  ASSERT_TRUE(LogNativeUndoAction(ctx, "Create File", "C:\\App\\b.dll"));
  DropLastNativeLogEntry(ctx);
  const std::vector<NativeLogEntry> left = {{"Delete File", "C:\\App\\a.dll", 1024, "x64"}};
  EXPECT_EQ(OnDisk(), left);
  EXPECT_EQ(ctx.Native.RunEntries, left);
}

TEST_F(NativeLogWriterTest, AnEntryThatCannotBeWrittenIsRefused) {
  // One failing file of the four is enough to refuse the entry.
  fake.file_system.failing_paths.insert(std::string(kLogBase) + ".native.data.log");
  EXPECT_FALSE(LogNativeUndoAction(ctx, "Create File", "C:\\App\\a.dll"));
  // Memory must not list an entry that the files do not hold.
  EXPECT_TRUE(ctx.Native.RunEntries.empty());
}

TEST_F(NativeLogWriterTest, ANamedBaseTakesTheEntriesFromThenOn) {
  ASSERT_TRUE(LogNativeUndoAction(ctx, "Create File", "C:\\App\\a.dll"));
  const std::string named = "C:\\App\\logs";
  // Creates the four empty files beforehand. The base is a path prefix, not a folder, so they lie
  // in C:\App with names starting with "logs".
  ASSERT_TRUE(NativeLogsExist(ctx, named, true));
  SetVariable(ctx, "NATIVE_LOGGING", named, "Test");
  ASSERT_TRUE(LogNativeUndoAction(ctx, "Create File", "C:\\App\\b.dll"));
  EXPECT_EQ(OnDisk().size(), 1u);
  EXPECT_EQ(ReadNativeLogs(ctx, named).entries.size(), 1u);
  // The change of base closes the first segment and opens a second, each with one entry.
  ASSERT_EQ(ctx.Native.RunSegments.size(), 2u);
  EXPECT_EQ(ctx.Native.RunSegments[1].Base, named);
}

TEST_F(NativeLogWriterTest, LoadedLogsAreWrittenBackAtTheirBase) {
  ASSERT_TRUE(LogNativeUndoAction(ctx, "Create File", "C:\\App\\a.dll"));
  const std::vector<NativeLogEntry> entries = OnDisk();
  LoadNativeLogs(ctx);
  // The cache folder moves away meanwhile.
  for (const std::string& path : NativeLogPaths(kLogBase)) fake.file_system.files.erase(path);
  // With files and folder both gone, saving can rely only on what was loaded and has to create the
  // folder again.
  fake.file_system.folders.erase("C:\\Cache\\{PKG}");
  ASSERT_TRUE(SaveNativeLogs(ctx));
  EXPECT_EQ(OnDisk(), entries);
  // Saving also releases the loaded entries, so they cannot be written a second time.
  EXPECT_TRUE(ctx.Native.Loaded.empty());
}

TEST_F(NativeLogWriterTest, NativeInstanceNeedsLogsAndARegistrationNamedAfterThePackage) {
  constexpr char kIdent[] = "SOFTWARE\\Brannic\\Kestrova\\Ident.Cache\\{PROD}";
  EXPECT_FALSE(IsNativeInstanceInstalled(ctx));
  ASSERT_TRUE(LogNativeUndoAction(ctx, "Create File", "C:\\App\\a.dll"));
  // The logs exist now, but without a registration they are not enough.
  EXPECT_FALSE(IsNativeInstanceInstalled(ctx));
  fake.file_system.folders.insert("C:\\Cache\\{PKG}");
  fake.registry.PutString(platform::RootKey::kLocalMachine, kIdent, "", "C:\\Cache\\{PKG}\\");
  EXPECT_TRUE(IsNativeInstanceInstalled(ctx));
  // The answer is 5 although the fake installer was told nothing about the product: the native
  // check comes first.
  EXPECT_EQ(IsProductInstalled(ctx, "{PROD}"), 5);
  // Logs and folder are still in place; only the registered folder name no longer matches the
  // package code.
  fake.registry.PutString(platform::RootKey::kLocalMachine, kIdent, "", "C:\\Cache\\{OTHER}\\");
  EXPECT_FALSE(IsNativeInstanceInstalled(ctx));
}

}  // namespace
}  // namespace qex
