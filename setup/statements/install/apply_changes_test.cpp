/*
 * Checks Apply Changes and Apply Patch by running short scripts against fake files, registry,
 * native engine and Windows Installer. The base fixture takes the native route and lays out setup
 * media; the derived one leaves NATIVE_ENGINE unset and adds the package, so its statements reach
 * the installer fake. That fake records the parameters of each run and the native one records its
 * calls as text, which lets the tests compare order as well as outcome. Several tests apply more
 * than once on the same files and registry, so a later step builds on what an earlier one left.
 */
#include "setup/statements/install/apply_changes.h"

#include <gtest/gtest.h>

#include "setup/native/native_log_files.h"
#include "setup/run/engine_cache.h"
#include "setup/statements/install/setup_sources.h"
#include "setup/statements/install/uninstall_registration.h"
#include "setup/statements/testing/script_test_fixture.h"
#include "setup/system/registry_data.h"
#include "setup/system/registry_writers.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

using platform::RootKey;

constexpr char kProduct[] = "{11111111-2222-3333-4444-555555555555}";
constexpr char kPackage[] = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
// The folder given in OVERRIDECACHE followed by the package code, with a closing backslash so that
// file names can be appended.
constexpr char kCache[] = "C:\\Cache\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\\";
// Ends with a backslash and takes either the title (Demo) or the product code, as the engine
// registers one entry under each.
constexpr char kUninstall[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kIdent[] = "SOFTWARE\\Brannic\\Kestrova\\Ident.Cache\\";

// Lays out the media: the running program is C:\media\setup.exe with its companion files beside
// it, and the data folder is the source root. No setup.msi is put there, which the missing sources
// test relies on.
class ApplyChangesTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    fake.processes.module_paths[nullptr] = "C:\\media\\setup.exe";
    for (const char* file : {"setup.exe", "setup.res", "qex.lib"}) {
      fake.file_system.files[std::string("C:\\media\\") + file] = file;
    }
    ctx.BaseName = "setup";
    ctx.SourceRoot = "C:\\media\\data\\";
  }

  // Runs Apply Changes with the flags under the native engine, after `before` statements.
  void Apply(const std::string& flags, const std::vector<std::string>& before = {}) {
    // The lines in before come after these defaults and before the Apply statement, so a test can
    // override a default or add a policy.
    std::vector<std::string> lines = {"Set Variable|NATIVE_ENGINE|TRUE",
                                      "Set Variable|OVERRIDECACHE|C:\\Cache\\",
                                      "Set Variable|ALLUSERS|TRUE", "Set Variable|SILENT|TRUE",
                                      "Set Variable|TARGETDIR|C:\\Program Files\\Demo"};
    lines.insert(lines.end(), before.begin(), before.end());
    lines.push_back("Apply Changes|progress.dlg|RESULT|" + flags);
    Load(lines);
    Run();
  }

  bool HasKey(RootKey root, const std::string& key) { return fake.registry.HasKey(root, key); }
  std::string Text(RootKey root, const std::string& key, const std::string& name) {
    const auto value = fake.registry.Get(root, key, name);
    return value ? WithoutTerminatingNul(value->data) : "<none>";
  }
};

// Runs Apply Changes with the flags on the Windows Installer path.
class InstallerApplyTest : public ApplyChangesTest {
 protected:
  // The package must exist in the source root, or the statement would stop at its source check.
  // The support folder is where the progress dialog file is expected.
  void SetUp() override {
    ApplyChangesTest::SetUp();
    ctx.SupportFolder = "C:\\Temp\\qex1\\";
    ctx.TempFolder = "C:\\Temp\\";
    fake.file_system.folders.insert("C:\\media\\data");
    fake.file_system.files[ctx.SourceRoot + "setup.msi"] = "package";
  }
  // The same defaults as Apply without NATIVE_ENGINE, which is what sends the statement to Windows
  // Installer. It takes the whole statement, so it serves Apply Changes and Apply Patch.
  void ApplyInstaller(const std::string& statement, const std::vector<std::string>& before = {}) {
    std::vector<std::string> lines = {"Set Variable|OVERRIDECACHE|C:\\Cache\\",
                                      "Set Variable|ALLUSERS|TRUE", "Set Variable|SILENT|TRUE",
                                      "Set Variable|TARGETDIR|C:\\Program Files\\Demo"};
    lines.insert(lines.end(), before.begin(), before.end());
    lines.push_back(statement);
    Load(lines);
    // Statements on the installer path name their properties after their command header.
    ctx.Script.CommandHeaders = HashedStringList({"HD4", "4"});
    Run();
  }
};

// The rows run one after another on the same cache and registry. The removal row therefore has
// something to delete: cache_filled is false there because the files from the two rows before it
// are gone.
TEST_F(InstallerApplyTest, InstallAdvertiseAndRemoveRunTheInstaller) {
  struct Case {
    const char* flags;
    bool install;
    bool advertise;
    bool cache_filled;
    bool marker;
  };
  const Case cases[] = {
      {"TRUE|FALSE", true, false, true, false},
      {"FALSE|FALSE", false, true, true, true},
      {"FALSE|TRUE", false, false, false, false},
      // Both flags: the installer installs.
      {"TRUE|TRUE", true, false, true, false},
  };
  // The advertisement marker is a folder inside the cache, so it is looked up among the folders
  // and not the files.
  const std::string marker = std::string(kCache) + "__ad";
  for (const Case& c : cases) {
    // Emptied for each row so that exactly one run, and one package edit, can be expected below.
    host.installer.runs.clear();
    host.installer.edited.clear();
    // The registry statement runs first and queues a property named after its command header,
    // which must then show up in the installer's properties. MODIFY is FALSE because a removal
    // that modifies keeps the cache.
    ApplyInstaller(std::string("Apply Changes|progress|RESULT|") + c.flags,
                   {"Write Registry||4|SOFTWARE\\Demo|Folder|$TARGETDIR$|TRUE|FALSE",
                    "Set Variable|MODIFY|FALSE"});
    // Guards the access to runs[0] on the next line.
    ASSERT_EQ(host.installer.runs.size(), 1u) << c.flags;
    const InstallerRunParams& run = host.installer.runs[0];
    EXPECT_FALSE(run.IsPatch);
    EXPECT_EQ(run.PackagePath, kMsiPath);
    EXPECT_EQ(run.DialogFile, "C:\\Temp\\qex1\\progress.wzd");
    EXPECT_EQ(run.ProductCode, kProduct);
    // The removal row expects false here and for Advertise too: that pair is how a removal is
    // passed on.
    EXPECT_EQ(run.Install, c.install) << c.flags;
    EXPECT_EQ(run.Advertise, c.advertise) << c.flags;
    EXPECT_EQ(run.TargetFolder, "C:\\Program Files\\Demo");
    EXPECT_EQ(run.DataFolder, "C:\\media\\data\\");
    EXPECT_NE(run.VariablesText.find("TARGETDIR"), std::string::npos);
    // The install statement's property and the temporary folder reach the installer.
    EXPECT_NE(run.PropertiesText.find("AHD4,TRUE"), std::string::npos) << run.PropertiesText;
    EXPECT_NE(run.PropertiesText.find("MSINTEMP,C:\\Temp\\"), std::string::npos)
        << run.PropertiesText;
    EXPECT_EQ(host.installer.edited, std::vector<std::string>{kMsiPath});
    EXPECT_EQ(Var("RESULT"), "COMPLETE");
    // The cache copy and the entry by product code go together: an install or an advertisement
    // leaves both, a removal takes both away.
    EXPECT_EQ(fake.file_system.files.contains(kCache + std::string("setup.exe")), c.cache_filled)
        << c.flags;
    EXPECT_EQ(fake.file_system.folders.contains(marker), c.marker) << c.flags;
    EXPECT_EQ(HasKey(RootKey::kLocalMachine, std::string(kUninstall) + kProduct), c.cache_filled)
        << c.flags;
  }
  EXPECT_TRUE(host.native.calls.empty());
}

// Each row makes the fake return a code and an error text. Codes 1 and 2 register the product; 0
// and -1 put the error text into LASTERROR and register nothing. Just 2 sets REBOOTCOMPUTER.
TEST_F(InstallerApplyTest, ResultsOfTheInstaller) {
  struct Case {
    int result;
    const char* error;
    const char* word;
    const char* last_error;
    const char* reboot_computer;
    bool registered;
  };
  const Case cases[] = {
      {1, "", "COMPLETE", "", "FALSE", true},
      {2, "", "REBOOT", "", "TRUE", true},
      {0, "User cancelled installation", "CANCEL", "User cancelled installation", "FALSE", false},
      {-1, "Fatal error during installation", "ERROR", "Fatal error during installation", "FALSE",
       false},
  };
  for (const Case& c : cases) {
    // Takes away what the row before registered; without it the CANCEL and ERROR rows would find
    // the entry left by the REBOOT row.
    DeleteUninstallRegistration(ctx);
    host.installer.result = c.result;
    host.installer.error = c.error;
    ApplyInstaller("Apply Changes|progress|RESULT|TRUE|FALSE");
    EXPECT_EQ(Var("RESULT"), c.word);
    EXPECT_EQ(Var("LASTERROR"), c.last_error);
    EXPECT_EQ(Var("REBOOTCOMPUTER"), c.reboot_computer);
    EXPECT_EQ(HasKey(RootKey::kLocalMachine, std::string(kUninstall) + "Demo"), c.registered);
  }
}

// The source root starts as C:\media\data\, and the patch must switch it to the folder of the
// installed product. That folder is taken from the UninstallString registered under the title.
TEST_F(InstallerApplyTest, ApplyPatchRunsTheMspFromTheInstalledFolder) {
  // The installed product's uninstall command names its cache folder.
  fake.file_system.folders.insert("C:\\Cache\\Installed");
  fake.file_system.files["C:\\Cache\\Installed\\setup.msi"] = "package";
  uint32_t error = 0;
  // The command is quoted and followed by arguments, as the engine writes it, so the folder has to
  // be cut out of the middle of the text.
  ASSERT_TRUE(RegWriteString(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                             RootKey::kLocalMachine, std::string(kUninstall) + "Demo",
                             "UninstallString", error,
                             "\"C:\\Cache\\Installed\\setup.exe\" REMOVE=TRUE"));
  host.installer.result = -1;
  host.installer.error = "Patch failed";
  // The result variable is given with dollar signs here and without them further down; both must
  // write PATCHED.
  ApplyInstaller("Apply Patch|$PATCHED$");
  ASSERT_EQ(host.installer.runs.size(), 1u);
  const InstallerRunParams& run = host.installer.runs[0];
  EXPECT_TRUE(run.IsPatch);
  // The .msp lies beside the package in the support folder, not in the installed folder; just the
  // two source folders below point there.
  EXPECT_EQ(run.PackagePath, "C:\\Temp\\qex1\\setup.msp");
  EXPECT_EQ(run.DialogFile, "");
  EXPECT_FALSE(run.Install);
  EXPECT_FALSE(run.Advertise);
  EXPECT_EQ(run.DataFolder, "C:\\Cache\\Installed\\");
  EXPECT_EQ(run.PatchSourceFolder, "C:\\Cache\\Installed\\");
  EXPECT_EQ(Var("PATCHED"), "ERROR");
  EXPECT_EQ(Var("LASTERROR"), "Patch failed");
  // The patch path is passed on without replacing the package path in the context.
  EXPECT_EQ(ctx.Prologue.InstallerPackagePath, kMsiPath);

  // Under the native engine it reports ERROR and runs nothing.
  host.installer.runs.clear();
  ApplyInstaller("Apply Patch|PATCHED", {"Set Variable|NATIVE_ENGINE|TRUE"});
  EXPECT_TRUE(host.installer.runs.empty());
  EXPECT_EQ(Var("PATCHED"), "ERROR");
}

// Without setup.msi the source check fails before the installer is called. The patch script does
// not set MAINTENANCE and is cancelled all the same.
TEST_F(InstallerApplyTest, MissingSourcesOfAMaintenanceRunCancel) {
  fake.file_system.files.erase(ctx.SourceRoot + "setup.msi");
  ApplyInstaller("Apply Changes|progress|RESULT|TRUE|FALSE", {"Set Variable|MAINTENANCE|TRUE"});
  EXPECT_EQ(Var("RESULT"), "CANCEL");
  EXPECT_TRUE(host.installer.runs.empty());
  ApplyInstaller("Apply Patch|PATCHED");
  EXPECT_EQ(Var("PATCHED"), "CANCEL");
  EXPECT_TRUE(host.installer.runs.empty());
}

// The call lists show the order inside the apply. UNPIN comes first; a replay that does not end
// with 1 is followed by RollbackNative. PIN shows up in the rows that succeed without removing,
// after ApplyNative has finished.
TEST_F(ApplyChangesTest, ResultsOfTheNativeEngine) {
  struct Case {
    const char* flags;
    // What the fake engine's calls return. With false the outcome is CANCEL even though
    // native_result is 1, as the fourth row shows.
    bool spooler;
    int native_result;
    const char* native_error;
    bool reboot;
    std::vector<std::string> calls;
    const char* word;
    const char* last_error;
    const char* reboot_computer;
  };
  // Without this line an install would have no replay to run, and the rows on failure and rollback
  // would all end as COMPLETE.
  const std::string delayed = "Set Variable|DELAYUNTIL_APPLYCHANGES|TRUE";
  const Case cases[] = {
      {"TRUE|FALSE",
       true,
       1,
       "",
       false,
       {"NativeSpooler UNPIN 0 now", "RunDelayedNativeActions", "NativeSpooler PIN 0 now"},
       "COMPLETE",
       "",
       "FALSE"},
      {"TRUE|FALSE",
       true,
       1,
       "",
       true,
       {"NativeSpooler UNPIN 0 now", "RunDelayedNativeActions", "NativeSpooler PIN 0 now"},
       "REBOOT",
       "",
       "TRUE"},
      // A failed replay is rolled back and registers nothing.
      {"TRUE|FALSE",
       true,
       -1,
       "General setup failure",
       false,
       {"NativeSpooler UNPIN 0 now", "RunDelayedNativeActions", "RollbackNative"},
       "ERROR",
       "General setup failure",
       "FALSE"},
      {"TRUE|FALSE",
       false,
       1,
       "",
       false,
       {"NativeSpooler UNPIN 0 now", "RunDelayedNativeActions", "RollbackNative"},
       "CANCEL",
       "Setup cancelled",
       "FALSE"},
      {"FALSE|TRUE",
       true,
       1,
       "",
       false,
       {"NativeSpooler UNPIN 0 now", "NativeSpooler UNINSTALL 0 now"},
       "COMPLETE",
       "",
       "FALSE"},
      {"FALSE|TRUE",
       true,
       0,
       "",
       false,
       {"NativeSpooler UNPIN 0 now", "NativeSpooler UNINSTALL 0 now"},
       "CANCEL",
       "Setup cancelled",
       "FALSE"},
      // Neither flag: an advertisement, which has nothing of its own to replay.
      {"FALSE|FALSE",
       true,
       0,
       "",
       false,
       {"NativeSpooler UNPIN 0 now", "NativeSpooler PIN 0 now"},
       "COMPLETE",
       "",
       "FALSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flags) + " " + c.word);
    host.native.calls.clear();
    host.native.result = c.spooler;
    // The engine's outcome is set before the script runs, as the fake does not work it out. In the
    // last row it is 0 and is still not used, since neither a removal nor a replay reads it.
    ctx.Native.Result = c.native_result;
    ctx.Native.ErrorText = c.native_error;
    ctx.Native.RebootNeeded = c.reboot;
    Apply(c.flags, {delayed});
    // A cancelled or failed apply is reported through variables; it sets no exit code.
    EXPECT_EQ(ctx.ExitCode, std::nullopt);
    EXPECT_EQ(host.native.calls, c.calls);
    EXPECT_EQ(Var("RESULT"), c.word);
    EXPECT_EQ(Var("LASTERROR"), c.last_error);
    EXPECT_EQ(Var("REBOOTCOMPUTER"), c.reboot_computer);
  }
}

// Follows one product through its life on the same fakes: an install, a removal that keeps data, a
// removal that modifies, and the removal that clears the cache.
TEST_F(ApplyChangesTest, InstallFillsTheCacheAndRegistersAndRemovalTakesItAway) {
  // The install does not read this value, as its actions are not delayed; the removals further
  // down do.
  ctx.Native.Result = 1;
  Apply("TRUE|FALSE");
  EXPECT_EQ(Var("RESULT"), "COMPLETE");
  // The first three files come from the media; the other four are added by the engine when it
  // fills the cache.
  for (const char* file : {"setup.exe", "setup.res", "qex.lib", "setup.par", "setup.lnk",
                           "setup.dat", "instance.dat"}) {
    EXPECT_TRUE(fake.file_system.files.contains(kCache + std::string(file))) << file;
  }
  // The media has no setup.lan, so none may appear in the cache.
  EXPECT_FALSE(fake.file_system.files.contains(kCache + std::string("setup.lan")));
  // Three lines, each closed by a carriage return and line feed: product code, package code,
  // title.
  EXPECT_EQ(fake.file_system.files[kCache + std::string("instance.dat")],
            std::string(kProduct) + "\r\n" + kPackage + "\r\nDemo\r\n");
  const RootKey root = RootKey::kLocalMachine;
  const std::string entry = std::string(kUninstall) + "Demo";
  // The entry by title holds a quoted command with the removal arguments, while the one by product
  // code further down holds just the bare path.
  EXPECT_EQ(Text(root, entry, "UninstallString"),
            "\"" + std::string(kCache) + "setup.exe\" REMOVE=TRUE MODIFY=FALSE");
  EXPECT_EQ(Text(root, entry, "DisplayName"), "Demo");
  EXPECT_EQ(Text(root, entry, "InstallLocation"), "C:\\Program Files\\Demo");
  EXPECT_EQ(Text(root, std::string(kUninstall) + kProduct, "UninstallString"),
            std::string(kCache) + "setup.exe");
  // The default value of this key leads from the product code to its cache folder.
  EXPECT_EQ(Text(root, std::string(kIdent) + kProduct, ""), kCache);

  // A removal that keeps its data still unregisters; a later one deletes the cache too. The
  // uninstall command says MODIFY=FALSE: a maintenance run that modifies keeps the cache.
  Apply("FALSE|TRUE", {"Set Variable|MODIFY|FALSE", "Set Variable|SAVEDATA|TRUE"});
  EXPECT_EQ(Var("RESULT"), "COMPLETE");
  EXPECT_TRUE(fake.file_system.files.contains(kCache + std::string("setup.exe")));
  // The install wrote to the machine root; the user root is looked at as well, so an entry left in
  // either would show.
  for (RootKey root_key : {RootKey::kLocalMachine, RootKey::kCurrentUser}) {
    EXPECT_FALSE(HasKey(root_key, entry));
    // The entry by product code goes too, and the engine's keys the install created.
    EXPECT_FALSE(HasKey(root_key, std::string(kUninstall) + kProduct));
    EXPECT_FALSE(HasKey(root_key, "SOFTWARE\\Brannic"));
  }
  // MODIFY is not set to FALSE this time, so the removal counts as a modifying one and the cache
  // must stay.
  Apply("FALSE|TRUE");
  EXPECT_TRUE(fake.file_system.files.contains(kCache + std::string("setup.exe")));
  Apply("FALSE|TRUE", {"Set Variable|MODIFY|FALSE"});
  EXPECT_TRUE(ctx.ProductRemoved);
  // rfind with start 0 gives 0 exactly when the path begins with the cache folder, so this fails
  // on each file that is left over.
  for (const auto& [path, bytes] : fake.file_system.files) {
    EXPECT_NE(path.rfind(kCache, 0), 0u) << path;
  }
  // The fake may hold a folder with or without its closing backslash, so both spellings are
  // checked.
  EXPECT_FALSE(fake.file_system.folders.contains(std::string(kCache)));
  EXPECT_FALSE(fake.file_system.folders.contains(RemoveBackslash(kCache)));
}

// Without a title the entry by title is not written: it would be the Uninstall key itself.
TEST_F(ApplyChangesTest, AnEmptyTitleWritesNoEntryByTitle) {
  ctx.Native.Result = 1;
  Apply("TRUE|FALSE", {"Set Variable|TITLE|"});
  EXPECT_EQ(Var("RESULT"), "COMPLETE");
  const RootKey root = RootKey::kLocalMachine;
  // With an empty title the entry's path would be just kUninstall, so this is where stray values
  // would land.
  EXPECT_EQ(Text(root, kUninstall, "UninstallString"), "<none>");
  EXPECT_EQ(Text(root, kUninstall, "DisplayName"), "<none>");
  EXPECT_EQ(Text(root, std::string(kUninstall) + kProduct, "UninstallString"),
            std::string(kCache) + "setup.exe");
}

// Whatever stays in use goes at the restart, each folder after everything in it.
TEST_F(ApplyChangesTest, AFolderInUseIsMovedAsideAndDeletedAtRestart) {
  // The cache folder cannot be deleted while a file in it is locked, so it is expected under this
  // name beside its old place, with its contents.
  const std::string aside = "C:\\Cache\\~0";
  const struct {
    const char* name;
    std::vector<std::string> in_use;
    // Paths below the aside folder in the exact order of deletion; the empty text is that folder
    // itself and comes last. A folder can be removed at restart just when it is empty, so
    // \logs\old stands before \logs, and both after their files.
    std::vector<std::string> scheduled;
  } cases[] = {
      {"the setup program", {"setup.exe"}, {"\\setup.exe", ""}},
      {"files in subfolders too",
       {"setup.exe", "logs\\old\\a.log", "logs\\b.log", "readme.txt"},
       {"\\logs\\old\\a.log", "\\logs\\b.log", "\\readme.txt", "\\setup.exe", "\\logs\\old",
        "\\logs", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Frees the name ~0 again, as the next row expects the same one.
    fake.file_system.folders.erase(aside);
    fake.file_system.deletes_on_restart.clear();
    ctx.Native.Result = 1;
    Apply("TRUE|FALSE");
    fake.file_system.locked_paths.clear();
    for (const std::string& file : c.in_use) {
      // Makes the subfolders first, then puts a file there and locks it. For setup.exe this
      // replaces the copy that the install has just placed in the cache.
      fake.file_system.CreateFolderTree(ExtractFilePath(kCache + file));
      fake.file_system.files[kCache + file] = "x";
      fake.file_system.locked_paths.insert(kCache + file);
    }
    Apply("FALSE|TRUE", {"Set Variable|MODIFY|FALSE"});
    EXPECT_TRUE(fake.file_system.folders.contains(aside));
    // Turns the row's entries into full paths: \setup.exe becomes C:\Cache\~0\setup.exe.
    std::vector<std::string> scheduled;
    for (const std::string& entry : c.scheduled) scheduled.push_back(aside + entry);
    EXPECT_EQ(fake.file_system.deletes_on_restart, scheduled);
  }
}

// A removal with NATIVE_LOGGING set cleans up its logs and then stops, so it must not mark the
// product as removed.
TEST_F(ApplyChangesTest, RemovalWithNamedLogsDeletesThemAndRestoresThePolicies) {
  const std::string base = "C:\\Logs\\demo";
  fake.file_system.folders.insert("C:\\Logs");
  // The test writes no log files itself; the call with true makes them, and the same call with
  // false later just looks for them.
  ASSERT_TRUE(NativeLogsExist(ctx, base, true));
  ctx.Native.Result = 1;
  Apply("FALSE|TRUE", {"Set Variable|NATIVE_LOGGING|" + base, "Set Variable|NATIVE_ERROR|IGNORE"});
  // There is no UNPIN before the uninstall, in contrast to the removals without named logs.
  EXPECT_EQ(host.native.calls, std::vector<std::string>{"NativeSpooler UNINSTALL 0 now"});
  EXPECT_FALSE(NativeLogsExist(ctx, base, false));
  EXPECT_EQ(Var("NATIVE_ERROR"), "IGNORE");
  EXPECT_FALSE(ctx.ProductRemoved);
}

// The native engine asks for the sources just because DELAYUNTIL_APPLYCHANGES makes this statement
// replay the queue. The check comes first, so the engine is not called at all, not even for UNPIN.
TEST_F(ApplyChangesTest, MissingSourcesOfAMaintenanceRunCancel) {
  Apply("TRUE|FALSE",
        {"Set Variable|DELAYUNTIL_APPLYCHANGES|TRUE", "Set Variable|MAINTENANCE|TRUE"});
  EXPECT_EQ(Var("RESULT"), "CANCEL");
  EXPECT_EQ(Var("LASTERROR"),
            "Original setup sources required to complete operation, sources not found");
  EXPECT_TRUE(host.native.calls.empty());
  // Present sources let the replay go on.
  fake.file_system.folders.insert("C:\\media\\data");
  // An empty file is enough, as the check looks for the package and does not read it here.
  fake.file_system.files[ctx.SourceRoot + "setup.msi"] = "";
  ctx.Native.Result = 1;
  Apply("TRUE|FALSE",
        {"Set Variable|DELAYUNTIL_APPLYCHANGES|TRUE", "Set Variable|MAINTENANCE|TRUE"});
  EXPECT_EQ(Var("RESULT"), "COMPLETE");
}

TEST(ApplyChangesTextsTest, InstalledFolderAndVersion) {
  EXPECT_EQ(InstalledFolderOf("\"C:\\Cache\\{X}\\setup.exe\" REMOVE=TRUE"), "C:\\Cache\\{X}\\");
  EXPECT_EQ(InstalledFolderOf("C:\\Old Setup\\setup.exe /x"), "C:\\Old Setup\\");
  EXPECT_EQ(InstalledFolderOf(""), "");
  uint32_t major = 0;
  uint32_t minor = 0;
  VersionMajorMinor("2.15.3", major, minor);
  EXPECT_EQ(major, 2u);
  EXPECT_EQ(minor, 15u);
  // minor still holds 15 from the call before, so the 0 shows that a missing part is written and
  // not left alone.
  VersionMajorMinor("7", major, minor);
  EXPECT_EQ(minor, 0u);
}

}  // namespace
}  // namespace qex
