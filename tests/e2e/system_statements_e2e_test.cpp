// Packed setups ask the system about file versions, processes and services and register a COM
// library built by the project. Each setup writes the variables under test into results.xml
// beside it; the test checks them against what it finds out itself (version resource, process
// list, service manager, registry).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/process_list.h"
#include "tests/e2e/script_results.h"
#include "tests/e2e/setup_folder.h"
#include "tests/launch_target/launch_report.h"

namespace qex::e2e {
namespace {

constexpr char kSystemProductCode[] = "{44444444-2222-3333-4444-555555555555}";

// The four-part version of a file's fixed version resource, read here; empty without one.
std::string VersionResourceOf(const std::string& file) {
  const DWORD size = GetFileVersionInfoSizeA(file.c_str(), nullptr);
  if (size == 0) return "";
  std::string block(size, '\0');
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!GetFileVersionInfoA(file.c_str(), 0, size, block.data()) ||
      !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length)) {
    return "";
  }
  return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionLS));
}

// The state of a service as the service manager tells this test; "NOTINSTALLED" when it has
// none of the name.
std::string ServiceStateName(const std::string& name) {
  static const char* const kNames[] = {"NOTINSTALLED",  "STOPPED", "STARTING",
                                       "STOPPING",      "RUNNING", "CONTINUE_PENDING",
                                       "PAUSE_PENDING", "PAUSED"};
  const SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (manager == nullptr) return kNames[0];
  DWORD state = 0;
  if (const SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_QUERY_STATUS)) {
    SERVICE_STATUS status{};
    if (QueryServiceStatus(service, &status) && status.dwCurrentState < std::size(kNames)) {
      state = status.dwCurrentState;
    }
    CloseServiceHandle(service);
  }
  CloseServiceHandle(manager);
  return kNames[state];
}

// The value State of the key the test COM library writes on registration; empty when the key is
// missing.
std::string ComServerState() {
  char data[64] = {};
  DWORD size = sizeof data;
  if (RegGetValueA(HKEY_CURRENT_USER, "Software\\QexTestComServer", "State", RRF_RT_REG_SZ, nullptr,
                   data, &size) != ERROR_SUCCESS) {
    return "";
  }
  return data;
}

class SystemStatementsRunTest : public testing::Test {
 protected:
  SystemStatementsRunTest() : setup("e2e_system") {
    CopyFileA((TestProgramFolder() + "launch_target.exe").c_str(),
              (setup.path() + "launch_target.exe").c_str(), FALSE);
  }

  // Runs the statements and answers the setup's exit code; a setup still running after a minute
  // is ended and fails the test.
  unsigned long Run(const std::string& statements) {
    return RunStatements(setup, kSystemProductCode, "E2E System", statements);
  }

  SetupFolder setup;
};

TEST_F(SystemStatementsRunTest, ReadsAndComparesTheVersionResourceOfAFile) {
  platform::WriteTestFile(setup.path() + "plain.txt", "no version");
  const std::string target = "$EXEDIR$launch_target.exe";
  const std::string plain = "$EXEDIR$plain.txt";
  struct Case {
    std::string variable;
    std::string statement;
    std::vector<std::string> params;
    std::string expected;
  };
  const Case cases[] = {
      {"VERSION", "Get File Version", {target, "VERSION"}, "2.7.1.40"},
      // The result variable may also be given as $NAME$.
      {"NOVERSION", "Get File Version", {plain, "$NOVERSION$"}, "0.0.0.0"},
      {"MISSING", "Get File Version", {"$EXEDIR$missing.exe", "MISSING"}, "0.0.0.0"},
      {"OLDER", "Check File Version", {"OLDER", target, "FALSE", "", "2.7.1.39"}, "TRUE"},
      {"SAME", "Check File Version", {"SAME", target, "FALSE", "", "$VERSION$"}, "FALSE"},
      {"NEWER", "Check File Version", {"NEWER", target, "FALSE", "", "2.7.2"}, "FALSE"},
      // A part that is no number counts as 0: 2.0.1.0.
      {"TEXTPART", "Check File Version", {"TEXTPART", target, "FALSE", "", "2.x.1"}, "TRUE"},
      {"FILES", "Check File Version", {"FILES", target, "TRUE", plain, ""}, "TRUE"},
      {"REVERSE", "Check File Version", {"REVERSE", plain, "TRUE", target, ""}, "FALSE"},
  };
  std::string statements;
  std::vector<std::string> variables;
  for (const Case& c : cases) {
    statements += Statement(c.statement, c.params);
    variables.push_back(c.variable);
  }
  ASSERT_EQ(Run(statements + WriteResults(variables)), 0u);
  // What the setup read is what the file's resource holds.
  EXPECT_EQ(VersionResourceOf(setup.path() + "launch_target.exe"), "2.7.1.40");
  for (const Case& c : cases) {
    EXPECT_EQ(Result(setup, c.variable), c.expected) << c.variable;
  }
}

TEST_F(SystemStatementsRunTest, FindsAndEndsAProcessItStartedButNeverItself) {
  // A name of its own, so the process list holds no other process of it.
  CopyFileA((setup.path() + "launch_target.exe").c_str(), (setup.path() + "qex_end_me.exe").c_str(),
            FALSE);
  const std::string statements =
      Statement("Run Program", {"$EXEDIR$qex_end_me.exe", "TRUE", "0 60000 \"$EXEDIR$started.txt\"",
                                "FALSE", "LAUNCHED"}) +
      // Waits for the program to report that it runs.
      Statement("Repeat", {}) +
      Statement("Does File/Folder Exist", {"STARTED", "$EXEDIR$started.txt", "TRUE"}) +
      Statement("Until", {"STARTED", "0", "TRUE", ""}) +
      Statement("Check Process", {"QEX_END_ME.EXE", "RUNNING"}) +
      Statement("Check Process", {"end_me.exe", "PART"}) +
      Statement("Terminate Process", {"end_me.exe", "PARTENDED"}) +
      Statement("Check Process", {"qex_end_me.exe", "STILL"}) +
      Statement("Terminate Process", {"qex_end_me.exe", "ENDED"}) +
      Statement("Check Process", {"qex_end_me.exe", "AFTER"}) +
      Statement("Terminate Process", {"setup.exe", "SELF"}) +
      Statement("Terminate Process", {"qex_not_running.exe", "NONE"}) +
      WriteResults({"RUNNING", "PART", "PARTENDED", "STILL", "ENDED", "AFTER", "SELF", "NONE"});
  EXPECT_EQ(Run(statements), 0u);
  const std::pair<const char*, const char*> expected[] = {
      {"RUNNING", "TRUE"},
      // Part of a name is no match, and ending it ends nothing.
      {"PART", "FALSE"},
      {"PARTENDED", "TRUE"},
      {"STILL", "TRUE"},
      {"ENDED", "TRUE"},
      {"AFTER", "FALSE"},
      // The setup does not end itself and goes on.
      {"SELF", "FALSE"},
      {"NONE", "TRUE"},
  };
  for (const auto& [variable, value] : expected) {
    EXPECT_EQ(Result(setup, variable), value) << variable;
  }
  EXPECT_EQ(launch_target::ReadLaunchReport(setup.path() + "started.txt").at("show"), "0");
  EXPECT_EQ(CountProcesses("qex_end_me.exe"), 0);
  EXPECT_TRUE(LogMentions(setup, "Terminate Process leaves setup.exe"));
}

TEST_F(SystemStatementsRunTest, QueriesServicesOfTheSystemAndAMissingOne) {
  // PlugPlay runs in a Wine prefix, Spooler waits to be started; their names are not case
  // sensitive.
  const char* const services[] = {"PlugPlay", "Spooler", "plugplay", "QexNoSuchService"};
  std::string statements;
  std::vector<std::string> variables;
  for (int i = 0; i < static_cast<int>(std::size(services)); ++i) {
    variables.push_back("SERVICE" + std::to_string(i));
    statements += Statement("Check Service", {services[i], "", variables.back()});
  }
  ASSERT_EQ(Run(statements + WriteResults(variables)), 0u);
  for (int i = 0; i < static_cast<int>(std::size(services)); ++i) {
    EXPECT_EQ(Result(setup, variables[i]), ServiceStateName(services[i])) << services[i];
  }
  EXPECT_NE(ServiceStateName("PlugPlay"), "NOTINSTALLED");
  EXPECT_EQ(Result(setup, "SERVICE3"), "NOTINSTALLED");
}

TEST_F(SystemStatementsRunTest, RegistersAndUnregistersTheTestComLibrary) {
  // The library lies in a folder with a blank, which becomes the current folder while it
  // registers.
  CreateDirectoryA((setup.path() + "com lib").c_str(), nullptr);
  CopyFileA((TestProgramFolder() + "test_com_server.dll").c_str(),
            (setup.path() + "com lib\\test_com_server.dll").c_str(), FALSE);
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\QexTestComServer");
  const std::string library = "$EXEDIR$com lib\\test_com_server.dll";

  ASSERT_EQ(Run(Statement("Register Library", {library, "TRUE", "REGISTERED"}) +
                // A library without the registration entry, and one that does not exist.
                Statement("Register Library", {"$EXEDIR$qex.lib", "TRUE", "NOENTRY"}) +
                Statement("Register Library", {"$EXEDIR$missing.dll", "TRUE", "NOFILE"}) +
                WriteResults({"REGISTERED", "NOENTRY", "NOFILE"})),
            0u);
  EXPECT_EQ(Result(setup, "REGISTERED"), "TRUE");
  EXPECT_EQ(Result(setup, "NOENTRY"), "FALSE");
  EXPECT_EQ(Result(setup, "NOFILE"), "FALSE");
  EXPECT_EQ(ComServerState(), "registered");

  ASSERT_EQ(Run(Statement("Register Library", {library, "FALSE", "UNREGISTERED"}) +
                WriteResults({"UNREGISTERED"})),
            0u);
  EXPECT_EQ(Result(setup, "UNREGISTERED"), "TRUE");
  EXPECT_EQ(ComServerState(), "");
}

// Wine's srclient.dll refuses every restore point and leaves the status of its record at 0: the
// statement reports the failure by name, and an end for that result does nothing.
TEST_F(SystemStatementsRunTest, RestorePointTheSystemRefusesIsReportedAsAFailure) {
  ASSERT_EQ(Run(Statement("System Restore", {"TRUE", "", "POINT", "Installing E2E System", "0"}) +
                Statement("System Restore", {"FALSE", "", "", "", "", "$POINT$", "FALSE"}) +
                WriteResults({"POINT"})),
            0u);
  EXPECT_EQ(Result(setup, "POINT"), "UNKNOWN");
}

}  // namespace
}  // namespace qex::e2e
