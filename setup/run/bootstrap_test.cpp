/*
 * Runs the bootstrap and the engine cache lookup against a fake file system, registry and
 * installer, then checks the variables and context fields they leave. The fixture supplies a
 * starting machine with administrator rights and a product called Demo; each test changes just
 * what its case needs before the call. Tests that go through a table create a new fixture for each
 * row, because a run leaves variables and state behind that would colour the next.
 */
#include "setup/run/bootstrap.h"

#include <gtest/gtest.h>

#include "setup/run/engine_cache.h"
#include "setup/run/testing/setup_run_fixture.h"
#include "setup/system/system_information.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using platform::RootKey;

// Inheriting the run fixture gives each test its own context, host and fakes.
class BootstrapTest : public ::testing::Test, public SetupRunFixture {
 protected:
  std::string Var(const char* name) { return GetVariable(ctx.VariableStore, name); }
  // Puts in place the two answers NeedsUpgrade asks for: the product's state and its package code.
  // Passing kPackageCode leads to maintenance, a different code to an upgrade.
  void Install(const std::string& package_code) {
    fake.installer.states[kProductCode] = platform::kInstallStateDefault;
    fake.installer.properties[{kProductCode, "PackageCode"}] = package_code;
  }
  // A selections file with one selected component of 500 bytes and the target folder.
  static std::string Selections(const std::string& component, const std::string& target) {
    // A line holding only "$" ends a section, and sections may be empty. The component appears
    // twice, first as a selected name and later with its size.
    return component + "\r\n$\r\nTRUE\r\n$\r\n$\r\n$\r\n$\r\n" + component + "\r\n500\r\n$\r\n" +
           target + "\r\nTRUE\r\nDemo\r\n\r\n";
  }
  bool Called(const std::string& call) {
    return std::find(host.prologue_calls.begin(), host.prologue_calls.end(), call) !=
           host.prologue_calls.end();
  }
};

// The base case: nothing installed, no saved files and no registered folder, so every value comes
// from the defaults.
TEST_F(BootstrapTest, NewInstallForAllUsers) {
  RunBootstrap(ctx, host);
  const std::string package_folder = std::string("C:\\ProgramData\\") + kPackageCode + "\\";
  EXPECT_EQ(Var("PRODUCTCODE"), kProductCode);
  EXPECT_EQ(Var("REVISIONCODE"), kPackageCode);
  EXPECT_EQ(Var("ENGINECACHE"), package_folder);
  // The name comes from the running program's path, joined to the package folder.
  EXPECT_EQ(Var("UNINSTALLLINK"), package_folder + "setup.exe");
  EXPECT_EQ(Var("DATADIR"), "C:\\Setup\\data\\");
  EXPECT_EQ(Var("TARGETDIR"), "C:\\Program Files\\Demo\\");
  EXPECT_EQ(Var("STARTMENU"), "Demo");
  EXPECT_EQ(Var("ALLUSERS"), "TRUE");
  EXPECT_EQ(Var("NEEDSUPGRADE"), "FALSE");
  EXPECT_EQ(Var("MAINTENANCE"), "FALSE");
  EXPECT_EQ(Var("NATIVE_OLDLOG"), "");
  EXPECT_EQ(Var("RECOMMENDEDUPGRADE"), "FALSE");
  EXPECT_EQ(Var("NEWINSTANCE"), "FALSE");
  // The reset leaves the predefined component as the only entry.
  EXPECT_EQ(ctx.Components.Names, std::vector<std::string>{"QUIB-PREDEF-COMPONENT"});
  EXPECT_EQ(ctx.Components.InstalledSize, 0);
}

// Selections saved under the current package code are used even though the product is not
// installed, as after a run that did not finish.
TEST_F(BootstrapTest, ANewInstallTakesSelectionsLeftInThePackageFolder) {
  const std::string package_folder = std::string("C:\\ProgramData\\") + kPackageCode + "\\";
  fake.file_system.files[package_folder + "setup.dat"] = Selections("Main", "D:\\Kept\\");
  // A size left over from before must be cleared. The result stays 0 although the file lists 500
  // bytes, so this way of loading does not count the component as installed.
  ctx.Components.InstalledSize = 7;
  RunBootstrap(ctx, host);
  EXPECT_EQ(ctx.Components.Names, (std::vector<std::string>{"QUIB-PREDEF-COMPONENT", "Main"}));
  EXPECT_EQ(ctx.Components.InstalledSize, 0);
  // The saved folder wins over the default, which shows that the selections are loaded after
  // TARGETDIR is first set.
  EXPECT_EQ(Var("TARGETDIR"), "D:\\Kept\\");
}

TEST_F(BootstrapTest, WithoutAdministratorRightsTheUserFoldersAreUsed) {
  // Taking away the administrators group is enough to switch target, cache and ALLUSERS to the
  // single user.
  fake.system_info.builtin_groups.erase(sys_info::kAdministratorsRid);
  RunBootstrap(ctx, host);
  EXPECT_EQ(Var("TARGETDIR"), "C:\\Users\\ann\\Demo\\");
  EXPECT_EQ(Var("ENGINECACHE"),
            std::string("C:\\Users\\ann\\AppData\\Local\\") + kPackageCode + "\\");
  EXPECT_EQ(Var("ALLUSERS"), "FALSE");
}

// Goes through the combinations of installed package and LOADOLDDATA. NEWINSTANCE follows as TRUE
// whenever the product is installed, since no row has an instance.dat.
TEST_F(BootstrapTest, InstalledStateDecidesUpgradeAndMaintenance) {
  struct Case {
    const char* installed_package;  // null: not installed
    bool load_old_data;
    const char* needs_upgrade;
    const char* maintenance;
    const char* new_instance;
  } cases[] = {
      {nullptr, false, "FALSE", "FALSE", "FALSE"},
      {kPackageCode, false, "FALSE", "TRUE", "TRUE"},
      {"{87654321-aaaa-bbbb-cccc-000000000002}", false, "FALSE", "TRUE", "TRUE"},
      {"{99999999-AAAA-BBBB-CCCC-000000000009}", false, "TRUE", "FALSE", "TRUE"},
      {"{99999999-AAAA-BBBB-CCCC-000000000009}", true, "TRUE", "FALSE", "TRUE"},
  };
  for (const Case& c : cases) {
    SetupRunFixture run;
    if (c.installed_package) {
      run.fake.installer.states[kProductCode] = platform::kInstallStateDefault;
      run.fake.installer.properties[{kProductCode, "PackageCode"}] = c.installed_package;
    }
    // Names and values alternate in this list. The lower-case value also checks that the
    // comparison with TRUE ignores case.
    if (c.load_old_data) run.ctx.Script.CompileConstants = {"LOADOLDDATA", "true"};
    RunBootstrap(run.ctx, run.host);
    SCOPED_TRACE(c.installed_package ? c.installed_package : "none");
    EXPECT_EQ(GetVariable(run.ctx.VariableStore, "NEEDSUPGRADE"), c.needs_upgrade);
    EXPECT_EQ(GetVariable(run.ctx.VariableStore, "MAINTENANCE"), c.maintenance);
    EXPECT_EQ(GetVariable(run.ctx.VariableStore, "NEWINSTANCE"), c.new_instance);
    EXPECT_EQ(run.ctx.Prologue.LoadOldData, c.load_old_data);
  }
}

// The three files share the base name of the setup program, and each fills a different part of the
// context.
TEST_F(BootstrapTest, MaintenanceLoadsWhatTheInstalledProductLeft) {
  Install(kPackageCode);
  const std::string folder = std::string("C:\\ProgramData\\") + kPackageCode + "\\";
  fake.file_system.files[folder + "setup.lnk"] = "C:\\Menu\\Demo.lnk|7|\r\n";
  fake.file_system.files[folder + "setup.par"] = "AFEATURE\r\nTRUE\r\n";
  fake.file_system.files[folder + "setup.dat"] = Selections("Main", "D:\\Installed\\");
  // This entry must be gone afterwards: the saved list replaces the properties and is not added to
  // them.
  ctx.Prologue.InstallerProperties = {"STALE", "1"};
  RunBootstrap(ctx, host);
  EXPECT_EQ(ctx.Native.InstalledPinList, std::vector<std::string>{"C:\\Menu\\Demo.lnk|7|"});
  EXPECT_EQ(ctx.Prologue.InstallerProperties, (std::vector<std::string>{"AFEATURE", "TRUE"}));
  // No predefined component is present, because maintenance skips the reset that would define it.
  EXPECT_EQ(ctx.Components.Names, std::vector<std::string>{"Main"});
  // Here the 500 bytes from the selections file do count, unlike in a new install that finds the
  // same kind of file.
  EXPECT_EQ(ctx.Components.InstalledSize, 500);
  EXPECT_EQ(Var("TARGETDIR"), "D:\\Installed\\");
}

// The product and package codes and the title come from the three lines of the file beside the
// program, and the installer is asked about that second product.
TEST_F(BootstrapTest, InstanceFileReplacesTheIdentity) {
  fake.file_system.files["C:\\Setup\\instance.dat"] = "{PRODUCT-2}\r\n{PACKAGE-2}\r\nSecond\r\n";
  fake.installer.states["{PRODUCT-2}"] = platform::kInstallStateDefault;
  fake.installer.properties[{"{PRODUCT-2}", "PackageCode"}] = "{PACKAGE-2}";
  RunBootstrap(ctx, host);
  EXPECT_EQ(Var("PRODUCTCODE"), "{PRODUCT-2}");
  EXPECT_EQ(Var("REVISIONCODE"), "{PACKAGE-2}");
  EXPECT_EQ(ctx.Script.ProductTitle, "Second");
  // The folder carries the new title, which requires the file to be applied before the default
  // target is built.
  EXPECT_EQ(ctx.Prologue.DefaultTargetFolder, "C:\\Program Files\\Second\\");
  EXPECT_EQ(Var("MAINTENANCE"), "TRUE");
  // The product is installed, yet this is no new instance, because instance.dat is already there.
  EXPECT_EQ(Var("NEWINSTANCE"), "FALSE");
}

// DATADIR must follow the moved root, while the original data folder stays known as the source to
// copy from.
TEST_F(BootstrapTest, CacheModeTwoMovesTheSourceRootIntoTheCache) {
  ctx.Script.CacheMode = 2;
  RunBootstrap(ctx, host);
  const std::string package_folder = std::string("C:\\ProgramData\\") + kPackageCode + "\\";
  EXPECT_EQ(ctx.SourceRoot, package_folder);
  EXPECT_EQ(ctx.Prologue.MediaRoot, package_folder);
  EXPECT_EQ(ctx.Prologue.MediaCopySource, "C:\\Setup\\data\\");
  // The original folder is left unchanged, so a repeated run can still find the copy source.
  EXPECT_EQ(ctx.SetupDataFolder, "C:\\Setup\\data\\");
  EXPECT_EQ(Var("DATADIR"), package_folder);
}

// Checks the order of the sources: the override first, then the machine's registered folder, then
// the user's, then the default. A registered folder counts only when its last part is the package
// code, and the root is what comes before it.
TEST_F(BootstrapTest, EngineCacheRoot) {
  const std::string key = std::string(kIdentCacheKey) + kProductCode;
  struct Case {
    const char* name;
    const char* override_cache;
    const char* machine_value;  // HKEY_LOCAL_MACHINE default value, null for no key
    const char* user_value;
    const char* root;
  } cases[] = {
      {"override", "D:\\Cache", nullptr, nullptr, "D:\\Cache\\"},
      {"registered for all users", "", "E:\\Keep\\{87654321-AAAA-BBBB-CCCC-000000000002}", nullptr,
       "E:\\Keep\\"},
      {"registered under another name", "", "E:\\Keep\\Other", nullptr, "C:\\ProgramData\\"},
      {"machine folder gone, user key", "", "F:\\Gone\\{87654321-AAAA-BBBB-CCCC-000000000002}",
       "G:\\Mine\\{87654321-AAAA-BBBB-CCCC-000000000002}\\", "G:\\Mine\\"},
      {"nothing registered", "", nullptr, nullptr, "C:\\ProgramData\\"},
  };
  for (const Case& c : cases) {
    SetupRunFixture run;
    // Only the two E: folders are created here. The F: folder of the fourth row is therefore
    // missing, which sends the lookup on to the user's key.
    run.fake.file_system.CreateFolderTree("E:\\Keep\\{87654321-AAAA-BBBB-CCCC-000000000002}");
    run.fake.file_system.CreateFolderTree("E:\\Keep\\Other");
    SetVariable(run.ctx, "OVERRIDECACHE", c.override_cache, "Initialization");
    if (c.machine_value)
      run.fake.registry.PutString(RootKey::kLocalMachine, key, "", c.machine_value);
    if (c.user_value) run.fake.registry.PutString(RootKey::kCurrentUser, key, "", c.user_value);
    // The rows also cover backslashes: the override gains one at the end, and the user's value
    // already has one.
    EXPECT_EQ(GetEngineCacheRoot(run.ctx, true), c.root) << c.name;
  }
}

// Removes one source after another, so each expectation builds on the changes above it.
TEST_F(BootstrapTest, ApplicationDataFallbacks) {
  fake.shell_folders.folders.erase(0x1C);
  EXPECT_EQ(GetEngineCacheRoot(ctx, false), "C:\\Users\\ann\\AppData\\Roaming\\");
  fake.shell_folders.folders.erase(0x1A);
  EXPECT_EQ(GetEngineCacheRoot(ctx, false), "C:\\Users\\ann\\Application Data\\");
  // On a system that is not NT the cache root moves to the common files folder, and the default is
  // no longer all users.
  fake.system_info.windows_nt = false;
  fake.shell_folders.current_version_folders[{"CommonFilesDir", 0x200}] = "C:\\Common";
  fake.shell_folders.current_version_folders[{"CommonFilesDir", 0}] = "C:\\Common";
  EXPECT_EQ(GetEngineCacheRoot(ctx, true), "C:\\Common\\");
  EXPECT_FALSE(DefaultAllUsers(*ctx.seams.system_info));
}

// Two selections files lie in the folder of another package, and the test shows which is picked
// and what is taken from it.
TEST_F(BootstrapTest, OlderInstanceInTheRegisteredFolder) {
  const std::string old = "E:\\Old\\{OLD-PACKAGE}";
  fake.file_system.CreateFolderTree(old);
  fake.registry.PutString(RootKey::kLocalMachine, std::string(kIdentCacheKey) + kProductCode, "",
                          old);
  fake.file_system.files[old + "\\b.lnk"] = "C:\\Menu\\B.lnk|X|";
  // Gives b its four companion files, while a.dat stands alone. The instance.dat must be passed
  // over as a candidate.
  for (const char* file : {"instance.dat", "b.exe", "b.res", "b.msi", "b.par"}) {
    fake.file_system.files[old + "\\" + file] = "";
  }
  fake.file_system.files[old + "\\a.dat"] = Selections("FromA", "A:\\");
  fake.file_system.files[old + "\\b.dat"] = Selections("FromB", "B:\\");
  host.cache.change_logs = true;
  // Without this constant the older selections would be ignored, though the pin list would still
  // be loaded.
  ctx.Script.CompileConstants = {"LOADOLDDATA", "TRUE"};
  // The differing package code makes this an upgrade, the second condition for loading the older
  // selections.
  Install("{OTHER}");
  RunBootstrap(ctx, host);
  // The folder's name differs from the current package code and the fake cache reports change
  // logs, so the path of the old log is set.
  EXPECT_EQ(Var("NATIVE_OLDLOG"), old + "\\" + kProductCode);
  EXPECT_EQ(Var("RECOMMENDEDUPGRADE"), "TRUE");
  // The predefined component comes from the reset, and FromB is added to it afterwards by the
  // older file.
  EXPECT_EQ(ctx.Components.Names, (std::vector<std::string>{"QUIB-PREDEF-COMPONENT", "FromB"}));
  EXPECT_EQ(Var("TARGETDIR"), "B:\\");
  EXPECT_EQ(ctx.Native.InstalledPinList, std::vector<std::string>{"C:\\Menu\\B.lnk|X|"});
}

}  // namespace
}  // namespace qex
