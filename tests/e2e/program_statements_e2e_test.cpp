// Packed setups start the project's test program (launch_target.exe) and receive its exit code,
// extract 7z archives made by 7zz, search and delete prepared trees. Each setup writes the
// variables under test into results.xml beside it, which the test reads back.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "setup/archive/test_support/fixture_files.h"
#include "tests/e2e/process_list.h"
#include "tests/e2e/script_results.h"
#include "tests/e2e/setup_folder.h"
#include "tests/launch_target/launch_report.h"

namespace qex::e2e {
namespace {

constexpr char kProgramsProductCode[] = "{33333333-2222-3333-4444-555555555555}";

using launch_target::ReadLaunchReport;

// Gives each test a setup folder with its own copy of the test program, so $EXEDIR$ in a script
// and setup.path() in the test name the same place.
class ProgramStatementsRunTest : public testing::Test {
 protected:
  ProgramStatementsRunTest() : setup("e2e_programs") {
    target = setup.path() + "launch_target.exe";
    CopyFileA((TestProgramFolder() + "launch_target.exe").c_str(), target.c_str(), FALSE);
  }

  // Returns the setup's own exit code, not that of a program it launches; that one reaches the
  // test through a variable in results.xml. A test may call this repeatedly, and files from the
  // earlier run are still in the folder then.
  unsigned long Run(const std::string& statements) {
    setup.Pack(ProductSource(kProgramsProductCode, "E2E Programs") + statements);
    setup.AddResource("good.res");
    return setup.Run();
  }

  SetupFolder setup;
  std::string target;
};

TEST_F(ProgramStatementsRunTest, RunProgramWaitsAndKeepsTheExitCode) {
  struct Case {
    std::string hidden;
    std::string wait;
    std::string arguments;
    std::string exit_code;
    std::string show;  // the report's show command; empty: no report
  };
  // The first program argument is the exit code to end with, so 42 must come back in RC as 42. The
  // third case gets 259 instead of 3, because Windows reports STILL_ACTIVE (259) for a process
  // that hasn't ended. The show commands are SW_HIDE (0) for the hidden case and SW_SHOW (5) for
  // the visible one.
  const Case cases[] = {
      {"TRUE", "TRUE", "42 0 \"$EXEDIR$report.txt\"", "42", "0"},
      {"FALSE", "TRUE", "7 0 \"$EXEDIR$report.txt\"", "7", "5"},
      // Not waited for: still running.
      {"TRUE", "FALSE", "3 2000", "259", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // Files left by the previous case would otherwise pass for this case's output if the setup
    // wrote none.
    DeleteFileA((setup.path() + "report.txt").c_str());
    DeleteFileA((setup.path() + "results.xml").c_str());
    EXPECT_EQ(Run(Statement("Run Program",
                            {"$EXEDIR$launch_target.exe", c.hidden, c.arguments, c.wait, "RC"}) +
                  WriteResults({"RC"})),
              0u);
    EXPECT_EQ(Result(setup, "RC"), c.exit_code);
    if (!c.show.empty()) {
      const auto report = ReadLaunchReport(setup.path() + "report.txt");
      EXPECT_EQ(report.at("show"), c.show);
      // The program ran in its own folder.
      EXPECT_EQ(report.at("folder") + "\\", setup.path());
    }
  }
  // The program not waited for runs on after the setup; the folder goes only after it.
  EXPECT_TRUE(WaitUntilProgramEnds(target, 30000));
}

TEST_F(ProgramStatementsRunTest, RunProgramAsQuotesThePathAndPassesTheEnvironment) {
  // The blank matters: Windows tries an unquoted command line piece by piece, so it would look for
  // "with.exe" before reaching the program inside the folder.
  const std::string blank_folder = setup.path() + "with blank\\";
  CreateDirectoryA(blank_folder.c_str(), nullptr);
  CopyFileA(target.c_str(), (blank_folder + "launch target.exe").c_str(), FALSE);
  // What an unquoted command line would start instead: it would end with 0.
  CopyFileA(target.c_str(), (setup.path() + "with.exe").c_str(), FALSE);
  EXPECT_EQ(
      Run(Statement("Run Program As", {"$EXEDIR$with blank\\launch target.exe",
                                       "$EXEDIR$with blank", "5 0 \"$EXEDIR$report.txt\"", "1", "",
                                       "", "", "RC", "TRUE", "QEX_LAUNCH_TEST=from the setup"}) +
          WriteResults({"RC"})),
      0u);
  EXPECT_EQ(Result(setup, "RC"), "5");
  const auto report = ReadLaunchReport(setup.path() + "report.txt");
  EXPECT_EQ(report.at("show"), "0");
  // The statement's last argument has the form name=value, and the program reports the value it
  // received.
  EXPECT_EQ(report.at("environment"), "from the setup");
  EXPECT_EQ(report.at("folder") + "\\", blank_folder);
}

// A launch that fails doesn't fail the run: the setup still ends with 0 and each statement leaves
// a negative number in its variable. A missing program gives -1 from "Run Program" but -11 from
// "Run Program As"; for the unknown user either number is accepted.
TEST_F(ProgramStatementsRunTest, FailedLaunchesGiveTheirResultsAndNoPasswordInTheLog) {
  EXPECT_EQ(Run(Statement("Run Program", {"$EXEDIR$missing.exe", "TRUE", "", "TRUE", "SHELL"}) +
                Statement("Run Program As",
                          {"$EXEDIR$missing.exe", "", "", "1", "", "", "", "PROCESS", "TRUE", ""}) +
                Statement("Run Program As",
                          {"$EXEDIR$launch_target.exe", "", "1", "1", "qex-no-such-user",
                           "Tr0ub4dor&3", "", "LOGON", "TRUE", ""}) +
                WriteResults({"SHELL", "PROCESS", "LOGON"})),
            0u);
  EXPECT_EQ(Result(setup, "SHELL"), "-1");
  EXPECT_EQ(Result(setup, "PROCESS"), "-11");
  const std::string logon = Result(setup, "LOGON");
  EXPECT_TRUE(logon == "-11" || logon == "-1") << logon;
  // Only the start of the password is searched for, so a copy in the log that is cut off after it
  // is found too.
  EXPECT_FALSE(LogMentions(setup, "Tr0ub4dor"));
}

TEST_F(ProgramStatementsRunTest, ExtractsArchivesMadeBy7zz) {
  namespace fs = std::filesystem;
  struct Case {
    std::string archive;
    std::string password;
    std::string result;
  };
  const Case cases[] = {
      {"copy.7z", "", "SUCCESS"},
      {"lzma2_solid.7z", "", "SUCCESS"},
      {"aes_header.7z", "Secret", "SUCCESS"},
      {"aes_data.7z", "Secret", "SUCCESS"},
      {"aes_data.7z", "Wrong-Passw0rd", "#1003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive + " " + c.password);
    DeleteFileA((setup.path() + "results.xml").c_str());
    // The password is part of the folder name because aes_data.7z is extracted twice. The wrong
    // password gets a folder of its own, apart from the files the right one produced.
    const std::string target_folder = setup.path() + "out\\" + c.archive + c.password;
    EXPECT_EQ(
        Run(Statement("Extract 7Zip Archive", {std::string(QEX_ARCHIVE_FIXTURES) + "\\" + c.archive,
                                               "$EXEDIR$out\\" + c.archive + c.password, "RC",
                                               c.password, "TRUE", "TRUE"}) +
            WriteResults({"RC"})),
        0u);
    const std::string result = Result(setup, "RC");
    // Only the start is compared, so further text may follow the code: for "#1003" the first five
    // characters count. An empty result simply compares unequal.
    EXPECT_EQ(result.substr(0, c.result.size()), c.result);
    if (c.result == "SUCCESS") {
      // Every archive that extracts must reproduce the same source tree, whatever its compression
      // or encryption.
      EXPECT_EQ(
          archive::testing::TreeContents(fs::path(target_folder)),
          archive::testing::TreeContents(fs::path(std::string(QEX_ARCHIVE_FIXTURES) + "\\src")));
    }
    if (!c.password.empty()) {
      EXPECT_FALSE(LogMentions(setup, c.password));
    }
  }
}

TEST_F(ProgramStatementsRunTest, FindsFilesAndDeletesATreeButNotAGuardedFolder) {
  const std::string tree = setup.path() + "tree\\";
  // The empty name creates the tree's root. Parents stand before their children because
  // CreateDirectoryA makes one level at a time.
  for (const char* folder : {"", "sub", "sub\\deep", "other"}) {
    CreateDirectoryA((tree + folder).c_str(), nullptr);
  }
  for (const char* file : {"a.txt", "b.log", "sub\\c.txt", "sub\\deep\\d.txt"}) {
    std::ofstream(tree + file) << "x";
  }
  // A junction to a folder outside the tree: deleting the tree removes the link only.
  const std::string outside = setup.path() + "outside\\";
  CreateDirectoryA(outside.c_str(), nullptr);
  std::ofstream(outside + "keep.txt") << "kept";
  // Creating the junction may fail; the check on the link is then skipped, while the other checks
  // still apply.
  const bool junction = platform::CreateFolderJunction(tree + "link", outside);
  // The searches and the results file come before the deletions, which would leave nothing to
  // find. The result variable is named once as $FOUND$ and once as plain NONE, and both forms must
  // work. The last two deletions aim at a system folder and at a path that starts with an unset
  // variable; neither may end the run with an error.
  EXPECT_EQ(Run(Statement("Find All Files", {"$EXEDIR$tree\\*.txt", "TRUE", "FALSE", "$FOUND$"}) +
                Statement("Find All Files", {"$EXEDIR$tree\\*.none", "FALSE", "FALSE", "NONE"}) +
                WriteResults({"FOUND", "NONE"}) +
                Statement("Delete Files Recursive", {"$EXEDIR$tree\\*.*"}) +
                Statement("Delete Files Recursive", {"C:\\windows\\*.*"}) +
                Statement("Delete Files Recursive", {"$NOT_SET$\\*.*"})),
            0u);
  // The deepest folder's matches come first and the root's last. b.log is absent because it
  // doesn't match *.txt.
  EXPECT_EQ(Result(setup, "FOUND"),
            tree + "sub\\deep\\d.txt|" + tree + "sub\\c.txt|" + tree + "a.txt");
  EXPECT_EQ(Result(setup, "NONE"), "");
  // The pattern covers what is inside the folder, so the folder itself stays while its files and
  // subfolders go.
  EXPECT_TRUE(platform::IsFolder(tree));
  EXPECT_FALSE(platform::IsFolder(tree + "sub"));
  EXPECT_EQ(GetFileAttributesA((tree + "a.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  if (junction) {
    EXPECT_FALSE(platform::IsFolder(tree + "link"));
  }
  // Had the deletion followed the junction, this file would be gone.
  EXPECT_EQ(FileText(outside + "keep.txt"), "kept");
  EXPECT_TRUE(platform::IsFolder("C:\\windows\\system32"));
  EXPECT_TRUE(LogMentions(setup, "Delete Files Recursive refused C:\\windows\\*.*"));
}

}  // namespace
}  // namespace qex::e2e
