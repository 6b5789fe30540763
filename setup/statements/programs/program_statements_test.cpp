/*
 * Runs short scripts through the statement handlers against fake workers, a fake launcher and a
 * fake file system. The fakes record the requests and return prepared outcomes, so the tests can
 * check both what a handler asked for and what it left in the script's variables. Hooks called
 * during a launch capture state that the handler undoes before the run returns. The deletion tests
 * plug the real listing function into the fake, so each pass sees what the previous one removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_launcher.h"
#include "setup/actions/workers/find_all_files.h"
#include "setup/script/testing/pe_image.h"
#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using ProgramStatementsTest = ScriptTest;

// The program path is written with a double backslash after $APP$ and must arrive with a single
// one. SEEN becomes "yes" only if the If statement can already read the exit code from RC.
TEST_F(ProgramStatementsTest, RunProgramStartsInTheProgramsFolderAndKeepsTheExitCode) {
  std::string folder_during_launch;
  // Read from inside the launch, because the handler has put the old folder back by the time Run
  // returns.
  host.programs.on_run = [&] { folder_during_launch = fake.program_launcher.current_folder; };
  host.programs.launch_end.exit_code = 3010;
  ctx.CommandLineProperties = {"APP", "C:\\Program Files\\App"};
  // The result variable (parameter 5) is defined for the checks that follow it.
  Load({"Run Program|$APP$\\\\tool.exe|TRUE|/log \"$APP$\\log.txt\"|TRUE|RC", "If|RC|0|3010|",
        "Set Variable|SEEN|yes", "End"});
  Run();
  ASSERT_EQ(host.programs.run_apps.size(), 1u);
  const RunAppParams& params = host.programs.run_apps[0];
  EXPECT_EQ(params.Program, "C:\\Program Files\\App\\tool.exe");
  EXPECT_EQ(params.Parameters, "/log \"C:\\Program Files\\App\\log.txt\"");
  EXPECT_TRUE(params.Hidden);
  EXPECT_TRUE(params.Wait);
  EXPECT_EQ(host.programs.cancel_sources[0], "Cancel at Run-Program Time");
  // The folder comes from the program's path, with its closing backslash.
  EXPECT_EQ(folder_during_launch, "C:\\Program Files\\App\\");
  EXPECT_EQ(fake.program_launcher.current_folder, "C:\\start");
  EXPECT_EQ(Var("RC"), "3010");
  EXPECT_EQ(Var("SEEN"), "yes");
}

// Exit codes reach RC as plain decimal text, including negative ones and the still-active code
// 259. AFTER shows whether the script went on: with stop_run set, neither RC nor AFTER is written.
// The rows that expect no RC rely on variables not surviving from one row to the next.
TEST_F(ProgramStatementsTest, RunProgramResultTable) {
  struct Case {
    std::string result_param;
    LaunchEnd end;
    std::string rc;  // "-" when RC does not exist
    std::string after;
  };
  const Case cases[] = {
      {"RC", {0, false}, "0", "ran"},
      {"RC", {platform::kStillActive, false}, "259", "ran"},
      {"RC", {-314, false}, "-314", "ran"},
      {"RC", {platform::kLaunchFailed, false}, "-1", "ran"},
      // An empty result variable: the program runs, nothing is written.
      {"", {5, false}, "-", "ran"},
      // A cancel under ABORTONERROR ends the run before the result is written.
      {"RC", {-314, true}, "-", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rc);
    host.programs.launch_end = c.end;
    Load({"Run Program|C:\\x.exe|FALSE||FALSE|" + c.result_param, "Set Variable|AFTER|ran"});
    Run();
    EXPECT_EQ(VariableExists(ctx.VariableStore, "RC") ? Var("RC") : "-", c.rc);
    EXPECT_EQ(Var("AFTER"), c.after);
  }
}

// Each row gives the ten script parameters in order, then the request expected from them. The
// request lists the environment before the wait flag, while the script has the wait flag in
// position 9 and the environment in position 10. A show code that is not a number, such as
// "normal", becomes -1, and an empty wait flag counts as false.
TEST_F(ProgramStatementsTest, RunProgramAsTable) {
  struct Case {
    std::vector<std::string> params;
    RunAsParams expected;
    std::string folder_during_launch;
  };
  // The double backslash in the password must survive, unlike one in a path.
  ctx.CommandLineProperties = {"PW", "se\\\\cret"};
  const Case cases[] = {
      {{"C:\\x.exe", "C:\\work", "/a", "2", "bob", "$PW$", "LAB", "RC", "TRUE", "A=1"},
       {"C:\\x.exe", "C:\\work", "/a", 2, "bob", "se\\\\cret", "LAB", "A=1", true},
       "C:\\work"},
      // The desktop user ignores password and domain; no folder keeps the current one.
      {{"C:\\x.exe", "", "", "1", "$QUIB_UAC$", "pw", "LAB", "RC", "FALSE", ""},
       {"C:\\x.exe", "", "", 1, "$QUIB_UAC$", "", "", "", false},
       "C:\\start"},
      {{"C:\\x.exe", "", "", "normal", "", "", "", "RC", "", ""},
       {"C:\\x.exe", "", "", -1, "", "", "", "", false},
       "C:\\start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params[4]);
    // Requests pile up in the fake, so they are cleared for the check that this row made exactly
    // one.
    host.programs.run_as.clear();
    std::string folder_during_launch;
    // Set anew in each round, since the lambda refers to a local variable of the loop body.
    host.programs.on_run = [&] { folder_during_launch = fake.program_launcher.current_folder; };
    host.programs.launch_end.exit_code = -11;
    std::string line = "Run Program As";
    // The parameters are joined by bars, so no value in the table may contain one itself.
    for (const std::string& param : c.params) line += "|" + param;
    Load({line});
    Run();
    ASSERT_EQ(host.programs.run_as.size(), 1u);
    const RunAsParams& got = host.programs.run_as[0];
    EXPECT_EQ(got.Program, c.expected.Program);
    EXPECT_EQ(got.WorkFolder, c.expected.WorkFolder);
    EXPECT_EQ(got.Parameters, c.expected.Parameters);
    EXPECT_EQ(got.ShowCode, c.expected.ShowCode);
    EXPECT_EQ(got.User, c.expected.User);
    EXPECT_EQ(got.Password, c.expected.Password);
    EXPECT_EQ(got.Domain, c.expected.Domain);
    EXPECT_EQ(got.Environment, c.expected.Environment);
    EXPECT_EQ(got.Wait, c.expected.Wait);
    EXPECT_EQ(folder_during_launch, c.folder_during_launch);
    EXPECT_EQ(fake.program_launcher.current_folder, "C:\\start");
    EXPECT_EQ(Var("RC"), "-11");
  }
}

// Sets up a setup program with a script appended, an archive library beside it and a light-mode
// package in another folder.
class LightModeSetupTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The one section ends at 0x200 + 0x100 = 0x300, and the image is padded to exactly that size.
    // Whatever follows in the file, here "appended script", lies beyond the program image and must
    // not reach the built setup.
    image = PeHeaders({{0x200, 0x100}});
    image.resize(0x300, 'i');
    fake.processes.module_paths[nullptr] = "C:\\media\\setup.exe";
    fake.file_system.files["C:\\media\\setup.exe"] = image + "appended script";
    fake.file_system.files["C:\\media\\qex.lib"] = "library";
    fake.file_system.folders.insert("C:\\pkg");
    fake.file_system.files["C:\\pkg\\light.qex"] = "package";
  }

  std::string image;
};

TEST_F(LightModeSetupTest, BuildsTheSetupRunsItAndPutsEverythingBack) {
  std::map<std::string, std::string> during;
  // Copies the whole file table at launch time, as the built files are gone again once the
  // statement has finished.
  host.programs.on_run = [&] { during = fake.file_system.files; };
  host.programs.launch_end.exit_code = 4;
  Load({"Run Light Mode Setup|C:\\pkg\\light.qex|RC|/s|TRUE"});
  Run();
  ASSERT_EQ(host.programs.run_apps.size(), 1u);
  const RunAppParams& params = host.programs.run_apps[0];
  EXPECT_EQ(params.Program, "C:\\pkg\\light.qex");
  EXPECT_EQ(params.Parameters, "/s");
  EXPECT_TRUE(params.Wait);
  EXPECT_FALSE(params.Hidden);
  EXPECT_EQ(host.programs.cancel_sources[0], "Cancel at Light-Mode Time");
  // The program image is followed directly by the package, without the setup's own appended
  // script.
  EXPECT_EQ(during["C:\\pkg\\light.qex"], image + "package");
  EXPECT_EQ(during["C:\\pkg\\light.qex.nox"], "package");
  EXPECT_EQ(during["C:\\pkg\\qex.lib"], "library");
  // The intermediate file has already been renamed to the package's name when the program starts.
  EXPECT_FALSE(during.contains("C:\\pkg\\light.qex.to"));
  EXPECT_EQ(fake.file_system.files["C:\\pkg\\light.qex"], "package");
  EXPECT_FALSE(fake.file_system.files.contains("C:\\pkg\\light.qex.nox"));
  EXPECT_FALSE(fake.file_system.files.contains("C:\\pkg\\qex.lib"));
  EXPECT_EQ(Var("RC"), "4");
}

// With the library already at the target, the handler records no copy of its own, so its cleanup
// has none to delete.
TEST_F(LightModeSetupTest, ArchiveLibraryBesideThePackageStays) {
  // The package lies beside the setup: the setup's own library is neither replaced nor removed.
  fake.file_system.files["C:\\media\\light.qex"] = "package";
  Load({"Run Light Mode Setup|C:\\media\\light.qex|RC||FALSE"});
  Run();
  EXPECT_EQ(fake.file_system.files["C:\\media\\qex.lib"], "library");
  EXPECT_EQ(fake.file_system.files["C:\\media\\light.qex"], "package");
}

// The rows fail at reading the package, at writing the joined file and at reading the setup's own
// program. All three come before the first rename, so the package must still be in place with no
// .nox or .to file beside it. The -1 is the launch failure code, written although no program was
// started.
TEST_F(LightModeSetupTest, PackageThatCannotBeBuiltGivesMinusOne) {
  struct Case {
    std::string package;
    std::string failing_path;
  };
  const Case cases[] = {{"C:\\pkg\\missing.qex", ""},
                        {"C:\\pkg\\light.qex", "C:\\pkg\\light.qex.to"},
                        {"C:\\pkg\\light.qex", "C:\\media\\setup.exe"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing_path);
    fake.file_system.failing_paths = {c.failing_path};
    Load({"Run Light Mode Setup|" + c.package + "|RC||TRUE"});
    Run();
    EXPECT_EQ(Var("RC"), "-1");
    EXPECT_TRUE(host.programs.run_apps.empty());
    EXPECT_EQ(fake.file_system.files["C:\\pkg\\light.qex"], "package");
    EXPECT_FALSE(fake.file_system.files.contains("C:\\pkg\\light.qex.nox"));
    EXPECT_FALSE(fake.file_system.files.contains("C:\\pkg\\light.qex.to"));
  }
}

TEST_F(ProgramStatementsTest, Extract7ZipArchiveTable) {
  struct Case {
    ExtractEnd end;
    std::string rc;  // "-" when RC does not exist
    bool abort_on_error_cancel;
  };
  // The last row reports success together with a stop: the stop wins, so SUCCESS is not written
  // and the following statement does not run. In the row without a success value nothing is
  // written either, but the script continues.
  const Case cases[] = {
      {{true, "", false}, "SUCCESS", false},
      {{false, "#1003", false}, "#1003", false},
      {{false, "The archive file was not found", false}, "The archive file was not found", false},
      // The run gave up on the worker: it left no result to write.
      {{std::nullopt, "", false}, "", false},
      {{true, "", true}, "", true},
  };
  ctx.CommandLineProperties = {"PASS", "p\\\\w"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rc);
    host.programs.extracts.clear();
    host.programs.extract_end = c.end;
    Load({"Extract 7Zip Archive|$EXEDIR$data.7z|C:\\target|RC|$PASS$|TRUE|FALSE",
          "Set Variable|AFTER|ran"});
    Run();
    ASSERT_EQ(host.programs.extracts.size(), 1u);
    const DirectExtractParams& params = host.programs.extracts[0];
    // $EXEDIR$ already ends with a backslash, so the script adds none before the file name.
    EXPECT_EQ(params.Archive, "C:\\media\\data.7z");
    EXPECT_EQ(params.TargetFolder, "C:\\target");
    EXPECT_EQ(params.Password, "p\\\\w");
    // The two flags get opposite values, so swapped parameters would be noticed.
    EXPECT_TRUE(params.AnswerFlag);
    EXPECT_FALSE(params.Flag1);
    EXPECT_EQ(Var("RC"), c.rc);
    EXPECT_EQ(Var("AFTER"), c.abort_on_error_cancel ? "" : "ran");
  }
}

TEST_F(ProgramStatementsTest, FindAllFilesWritesTheDelimitedList) {
  struct Case {
    std::string result_param;
    std::vector<std::string> found;
    std::string text;
  };
  // An entry with a space, a bar or a quote is put in quotes, and a quote inside it is doubled:
  // q"t becomes "q""t". Plain paths stay as they are.
  const Case cases[] = {
      {"FOUND", {"C:\\d\\a.txt", "C:\\d\\b.txt"}, "C:\\d\\a.txt|C:\\d\\b.txt"},
      {"$FOUND$",
       {"C:\\my docs\\a.txt", "C:\\d\\x|y", "C:\\d\\q\"t"},
       "\"C:\\my docs\\a.txt\"|\"C:\\d\\x|y\"|\"C:\\d\\q\"\"t\""},
      {"FOUND", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    host.programs.finds.clear();
    host.programs.find_end.found = c.found;
    // FOUND starts as "stale", so the row with no matches proves that an empty result replaces the
    // old text.
    Load({"Set Variable|FOUND|stale", "Find All Files|C:\\d\\*.txt|TRUE|FALSE|" + c.result_param});
    Run();
    ASSERT_EQ(host.programs.finds.size(), 1u);
    EXPECT_EQ(host.programs.finds[0].Pattern, "C:\\d\\*.txt");
    EXPECT_TRUE(host.programs.finds[0].Recurse);
    EXPECT_FALSE(host.programs.finds[0].IncludeFolders);
    EXPECT_EQ(Var("FOUND"), c.text);
  }
}

// Builds a tree three folders deep with one file on each level below the drive.
class DeleteFilesRecursiveTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The listing works on the fake file system itself, so the handler's repeated passes end by
    // the same rule as on a real disk.
    host.programs.list_files = [this](const FindAllFilesParams& params) {
      return ListFilesAndFolders(fake.file_system, params);
    };
    for (const char* folder : {"C:", "C:\\data", "C:\\data\\sub", "C:\\data\\sub\\deep"}) {
      fake.file_system.folders.insert(folder);
    }
    for (const char* file :
         {"C:\\data\\a.txt", "C:\\data\\sub\\b.txt", "C:\\data\\sub\\deep\\c.txt"}) {
      fake.file_system.files[file] = "x";
    }
    // A read-only file, for the attribute reset that the handler makes before it removes a file.
    fake.file_system.file_attributes["C:\\data\\sub\\b.txt"] = platform::kFileAttributeReadOnly;
  }

  void Delete(const std::string& pattern) {
    Load({"Delete Files Recursive|" + pattern});
    Run();
  }
};

// The folder named in the pattern stays; the search lists what lies below it, not the folder
// itself.
TEST_F(DeleteFilesRecursiveTest, DeletesTheTreeBelowTheFolder) {
  Delete("C:\\data\\*.*");
  EXPECT_TRUE(fake.file_system.files.empty());
  EXPECT_FALSE(fake.file_system.folders.contains("C:\\data\\sub"));
  EXPECT_TRUE(fake.file_system.folders.contains("C:\\data"));
}

// The fake keeps the target's file under the link's path, so a search that followed the link would
// list the file and delete it.
TEST_F(DeleteFilesRecursiveTest, LinksAreRemovedWithoutWhatTheyPointTo) {
  fake.file_system.folders.insert("C:\\data\\link");
  fake.file_system.file_attributes["C:\\data\\link"] = platform::kFileAttributeReparsePoint;
  fake.file_system.files["C:\\data\\link\\target.txt"] = "kept";
  Delete("C:\\data\\*.*");
  EXPECT_FALSE(fake.file_system.folders.contains("C:\\data\\link"));
  EXPECT_EQ(fake.file_system.files["C:\\data\\link\\target.txt"], "kept");
}

TEST_F(DeleteFilesRecursiveTest, StopsAfterAPassThatDeletesNothing) {
  fake.file_system.failing_paths = {"C:\\data\\sub\\deep\\c.txt"};
  Delete("C:\\data\\*.*");
  EXPECT_EQ(fake.file_system.files.size(), 1u);
  EXPECT_TRUE(fake.file_system.folders.contains("C:\\data\\sub\\deep"));
  EXPECT_LE(host.programs.lists.size(), 3u);
}

// A refusal must come before the first listing, so an empty list of searches proves that the
// handler did not get as far as deleting.
TEST_F(DeleteFilesRecursiveTest, RefusesGuardedFolders) {
  fake.shell_folders.windows_folder = "C:\\WINDOWS";
  fake.shell_folders.folders[0x25] = "C:\\WINDOWS\\system32";
  fake.shell_folders.folders[0x26] = "C:\\Program Files";
  fake.shell_folders.folders[0x28] = "C:\\Users\\bob";
  fake.shell_folders.current_version_folders[{"ProgramFilesDir", 0x200}] =
      "C:\\Program Files (x86)";
  fake.file_system.folders.insert("C:\\junction");
  fake.file_system.file_attributes["C:\\junction"] = platform::kFileAttributeReparsePoint;
  // Covers paths that are not absolute, drive and share roots, roots reached through "..", guarded
  // folders in other letter case or with a "." in the path, the parent of the user's folder, and a
  // folder reached through a junction. For example, C:\data\..\*.* comes down to C:\*.*.
  const std::vector<std::string> refused = {
      "",
      "*.*",
      "\\*.*",
      "data\\*.*",
      "C:\\*.*",
      "C:\\data\\..\\*.*",
      "C:\\data\\sub\\..\\..\\..\\*.*",
      "c:\\windows\\*.*",
      "C:\\WINDOWS\\System32\\*.dll",
      "C:\\Program Files\\*.*",
      "C:\\Program Files (x86)\\*.*",
      "C:\\Users\\*.*",
      "C:\\Users\\bob\\*.*",
      "C:\\Users\\bob\\.\\*.*",
      "\\\\server\\share\\*.*",
      "C:\\junction\\sub\\*.*",
  };
  LogTo("C:\\media\\log.txt");
  for (const std::string& pattern : refused) {
    SCOPED_TRACE(pattern);
    // Cleared for each pattern, so a listing made for an earlier one cannot affect the check.
    host.programs.lists.clear();
    Delete(pattern);
    EXPECT_TRUE(host.programs.lists.empty());
    EXPECT_TRUE(fake.file_system.files.contains("C:\\data\\a.txt"));
  }
  const std::vector<std::string> log = LogLines("C:\\media\\log.txt");
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "Delete Files Recursive refused C:\\*.*: the folder \"C:\\\" is a drive or "
                      "share root"),
            log.end());
  // A folder below a guarded one may go.
  fake.file_system.folders.insert("C:\\Program Files\\App");
  // The guard covers Program Files itself but not the folders of single products below it, which
  // an uninstallation must be able to empty.
  fake.file_system.files["C:\\Program Files\\App\\app.exe"] = "x";
  Delete("C:\\Program Files\\App\\*.*");
  EXPECT_FALSE(fake.file_system.files.contains("C:\\Program Files\\App\\app.exe"));
}

}  // namespace
}  // namespace qex
