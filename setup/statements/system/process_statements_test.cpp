/*
 * Runs process, service, restore and library statements as script lines and checks the variables
 * they write and the calls recorded by a faked platform. The fixture provides four processes,
 * among them the setup itself and a critical one, so that the refusals can be tested. Scripts may
 * name their result variables in lower case; the tests read them back in upper case.
 */
#include <gtest/gtest.h>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

class ProcessStatementsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    auto& processes = fake.processes;
    // Id 900 is the setup's own process, setup.exe below, and id 4 is marked critical. Of the
    // four, only 300 and 400 may be ended.
    processes.own_id = 900;
    processes.running = {4, 300, 400, 900};
    processes.exe_names = {
        {4, "csrss.exe"}, {300, "MyNotepad.exe"}, {400, "notepad.exe"}, {900, "setup.exe"}};
    processes.critical = {4};
  }
};

TEST_F(ProcessStatementsTest, CheckProcess) {
  // The first check covers variable expansion and upper case at once. "pad.exe" is merely the end
  // of two running names and must not be found.
  Load({"Set Variable|EXE|NOTEPAD.EXE", "Check Process|$EXE$|a", "Check Process|pad.exe|b",
        "Check Process|word.exe|c"});
  Run();
  EXPECT_EQ(Var("A"), "TRUE");
  EXPECT_EQ(Var("B"), "FALSE");
  EXPECT_EQ(Var("C"), "FALSE");
}

TEST_F(ProcessStatementsTest, TerminateProcess) {
  struct Case {
    const char* name;
    // A stuck process survives the terminate call, so the call is recorded but the result is still
    // FALSE.
    bool stuck;
    const char* result;
    std::set<uint32_t> still_running;
    bool remote_call;
  };
  const Case cases[] = {
      {"Notepad.exe", false, "TRUE", {4, 300, 900}, true},
      {"notepad.exe", true, "FALSE", {4, 300, 400, 900}, true},
      // A name that runs nowhere: nothing is touched.
      {"word.exe", false, "TRUE", {4, 300, 400, 900}, false},
      // Never a part of another name, never the setup itself, never a critical process.
      {"pad.exe", false, "TRUE", {4, 300, 400, 900}, false},
      {"SETUP.EXE", false, "FALSE", {4, 300, 400, 900}, false},
      {"csrss.exe", false, "FALSE", {4, 300, 400, 900}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have ended process 400, so the fixture's process list is set up again
    // for each case.
    SetUp();
    // The fixture's own setup does not reset these records, and calls left from an earlier case
    // would spoil the check for a remote call.
    fake.processes.exit_codes.clear();
    fake.processes.privileges.clear();
    fake.processes.stuck.clear();
    if (c.stuck) fake.processes.stuck = {400};
    Load({std::string("Terminate Process|") + c.name + "|ended"});
    Run();
    EXPECT_EQ(Var("ENDED"), c.result);
    EXPECT_EQ(fake.processes.running, c.still_running);
    // An exit code is recorded for each terminate call, so an empty record proves that none was
    // attempted.
    EXPECT_EQ(!fake.processes.exit_codes.empty(), c.remote_call);
    if (c.remote_call) {
      EXPECT_EQ(fake.processes.exit_codes.at(400), 0u);
      EXPECT_TRUE(fake.processes.privileges.at("SeDebugPrivilege"));
    }
  }
}

TEST_F(ProcessStatementsTest, TerminateProcessWithoutResultWritesNothing) {
  Load({"Terminate Process|notepad.exe|"});
  Run();
  EXPECT_EQ(fake.processes.running, (std::set<uint32_t>{4, 300, 900}));
  // Leaving out the result variable is no error: the run sets no exit code.
  EXPECT_EQ(ctx.ExitCode, std::nullopt);
}

TEST_F(ProcessStatementsTest, TerminateProgramAsksTheFirstMatchTenTimes) {
  fake.ui.windows = {{11, "Shell_TrayWnd", ""}, {12, "Notepad", "Untitled - Notepad"}};
  Load({"Terminate Program|Untitled|Notepad", "Terminate Program||"});
  Run();
  // Exactly ten requests, all to window 12, also show that the second statement, with both texts
  // empty, matches no window.
  EXPECT_EQ(fake.ui.close_requests, std::vector<platform::WindowHandle>(10, 12));
}

TEST_F(ProcessStatementsTest, CheckServiceNamesTheState) {
  auto& states = fake.services.states;
  // The loop goes to 8, one past the last known state, to reach the fallback name.
  for (uint32_t state = 1; state <= 8; ++state) {
    states[{"", "svc" + std::to_string(state)}] = state;
  }
  // This service exists only under "OTHER", so asking for "remote" without that second parameter
  // has to report NOTINSTALLED.
  states[{"OTHER", "remote"}] = 4;
  const std::pair<std::string, const char*> cases[] = {
      {"svc1|", "STOPPED"},        {"svc2|", "STARTING"},         {"svc3|", "STOPPING"},
      {"svc4|", "RUNNING"},        {"svc5|", "CONTINUE_PENDING"}, {"svc6|", "PAUSE_PENDING"},
      {"svc7|", "PAUSED"},         {"svc8|", "NOTINSTALLED"},     {"missing|", "NOTINSTALLED"},
      {"remote|OTHER", "RUNNING"}, {"remote|", "NOTINSTALLED"},
  };
  for (const auto& [parameters, state] : cases) {
    SCOPED_TRACE(parameters);
    // The cases end in "|" or carry the second parameter, so "svc1|" becomes "Check
    // Service|svc1||state" with an empty field in the middle.
    Load({"Check Service|" + parameters + "|state"});
    Run();
    EXPECT_EQ(Var("STATE"), state);
  }
}

TEST_F(ProcessStatementsTest, SystemRestoreBeginsAndEndsPoints) {
  Load({"Set Variable|APP|Demo", "System Restore|TRUE||seq|Installing $APP$|1",
        "System Restore|TRUE||seq2|Again|9", "System Restore|TRUE||seq3|Driver|3",
        "System Restore|FALSE|||||$SEQ$|TRUE", "System Restore|FALSE|||||next|TRUE"});
  Run();
  EXPECT_EQ(Var("SEQ"), "41");
  EXPECT_EQ(Var("SEQ2"), "42");
  EXPECT_EQ(Var("SEQ3"), "43");
  const auto& requests = fake.system_restore.requests;
  // Five statements make four requests: the last one gives the text "next" where a sequence number
  // belongs, so nothing is sent for it.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].description, "Installing Demo");
  EXPECT_EQ(requests[0].point_type, 12u);
  EXPECT_EQ(requests[1].point_type, 12u);  // an unknown number keeps the previous type
  EXPECT_EQ(requests[2].point_type, 10u);
  EXPECT_EQ(requests[3].event_type, 103u);
  // $SEQ$ expands to the 41 stored by the first statement, which ties the end to that point and
  // not to the latest one.
  EXPECT_EQ(requests[3].sequence, 41);
  EXPECT_EQ(requests[3].point_type, 0u);
  EXPECT_EQ(fake.system_restore.removed, std::vector<uint32_t>{41});
}

TEST_F(ProcessStatementsTest, SystemRestoreReportsFailuresByName) {
  struct Case {
    bool available;
    uint32_t status;
    const char* name;
  };
  // A refusal whose record holds no status is a failure too, never a sequence number.
  const Case cases[] = {
      {false, 1058, "UNINSTALLED"}, {true, 1058, "DISABLED"}, {true, 0, "UNKNOWN"}};
  for (const auto& [available, status, name] : cases) {
    SCOPED_TRACE(name);
    fake.system_restore.available = available;
    fake.system_restore.answer = {.succeeded = false, .status = status};
    Load({"System Restore|TRUE||seq|Demo|0"});
    Run();
    EXPECT_EQ(Var("SEQ"), name);
  }
}

TEST_F(ProcessStatementsTest, RegisterLibrary) {
  fake.com_servers.registrable = {"C:\\app\\server.dll"};
  Load({"Register Library|C:\\app\\server.dll|TRUE|ok", "Register Library|C:\\app\\x.dll|TRUE|bad",
        "Register Library|C:\\app\\server.dll|FALSE|",
        "Register Library|C:\\my app\\srv.exe|TRUE|exe"});
  Run();
  EXPECT_EQ(Var("OK"), "TRUE");
  EXPECT_EQ(Var("BAD"), "FALSE");
  EXPECT_EQ(Var("EXE"), "TRUE");
  // The DLL that cannot be registered was attempted all the same, and the FALSE parameter arrives
  // as an unregistering call. The EXE is missing here because it takes another route.
  EXPECT_EQ(fake.com_servers.server_calls,
            (std::vector<std::pair<std::string, bool>>{{"C:\\app\\server.dll", true},
                                                       {"C:\\app\\x.dll", true},
                                                       {"C:\\app\\server.dll", false}}));
  // An EXE is started with a switch to register itself, and its path is quoted because it contains
  // a space.
  EXPECT_EQ(fake.processes.started, std::vector<std::string>{"\"C:\\my app\\srv.exe\" /regserver"});
}

}  // namespace
}  // namespace qex
