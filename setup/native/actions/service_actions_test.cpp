/*
 * Drives the service actions against a fake service manager, where a service's state, pending
 * polls and errors are set by hand and read back afterwards. The Control Service table seeds one
 * service per row, performs the action, and compares its result, the question asked and the final
 * state. The undo test and the main install test go through each case twice: once rolling back
 * inside the live run, and once uninstalling after that run has gone out of scope. The main
 * install test also compares a snapshot of the machine from before the install with one taken
 * after the undo.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/integration/services/service_control.h"
#include "setup/native/actions/testing/native_action_machine.h"
#include "setup/native/native_log_writer.h"
#include "setup/native/testing/native_test_run.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using platform::FakeServices;
using platform::ServiceStatus;

constexpr char kName[] = "QexSvc";

// Answering kCancel to the question must stop the action, while kNo must let it go on to its end
// although the step failed. Besides the codes listed for parameter 3, the rows also pass 3 and
// expect a start, and pass 4 and expect a stop.
TEST(ControlServiceTest, StartsStopsAndDeletesAndNeverCallsAFailureSuccess) {
  struct Case {
    const char* name;
    // Statement parameter 3 (0 start, 1 stop, 2 stop and delete) and 4 (wait).
    const char* operation;
    const char* wait;
    // The service before (none: there is no such service).
    std::function<void(FakeServices::Service&)> service;
    std::vector<NativeAnswer> answers;
    bool ran_to_end;
    // The error the question shows (none asked when empty).
    std::string asked;
    // The service's state afterwards; nullopt: it is gone.
    std::optional<uint32_t> state;
  };
  const auto stopped = [](FakeServices::Service&) {};
  const auto running = [](FakeServices::Service& s) { s.status = {platform::kServiceRunning, 0}; };
  const Case cases[] = {
      {"start, running after two pending polls",
       "0",
       "TRUE",
       [](FakeServices::Service& s) { s.pending_queries = 2; },
       {},
       1,
       "",
       platform::kServiceRunning},
      {"start without waiting leaves it starting",
       "3",
       "FALSE",
       [](FakeServices::Service& s) { s.pending_queries = 2; },
       {},
       1,
       "",
       platform::kServiceStartPending},
      {"start of a running service", "0", "TRUE", running, {}, true, "", platform::kServiceRunning},
      {"start refused",
       "0",
       "TRUE",
       [](FakeServices::Service& s) { s.start_error = 1058; },
       {NativeAnswer::kCancel},
       0,
       "System error 1058.",
       platform::kServiceStopped},
      {"start refused, failure ignored",
       "0",
       "FALSE",
       [](FakeServices::Service& s) { s.start_error = 1058; },
       {NativeAnswer::kNo},
       1,
       "System error 1058.",
       platform::kServiceStopped},
      {"start ends with the service's exit code",
       "0",
       "TRUE",
       [](FakeServices::Service& s) {
         // The start itself is accepted here. The service shows pending for one poll and then
         // lands in after_start instead of running, so the failure only comes to light through
         // polling, and the question must show the service's own code, 1066.
         s.pending_queries = 1;
         s.after_start = {platform::kServiceStopped, 1066};
       },
       {NativeAnswer::kCancel},
       0,
       "System error 1066.",
       platform::kServiceStopped},
      {"start ends stopped without a code",
       "0",
       "TRUE",
       [](FakeServices::Service& s) {
         // An exit code of 0 leaves no error to pass on, yet the service is not running. The
         // action must still treat this as a failure, and the row expects it to show 1062.
         s.after_start = {platform::kServiceStopped, 0};
       },
       {NativeAnswer::kCancel},
       0,
       "System error 1062.",
       platform::kServiceStopped},
      {"start pending for ever times out",
       "0",
       "TRUE",
       [](FakeServices::Service& s) { s.pending_queries = 1 << 30; },
       {NativeAnswer::kCancel},
       0,
       "System error 1053.",
       platform::kServiceStartPending},
      {"stop and wait",
       "1",
       "TRUE",
       [](FakeServices::Service& s) {
         s.status = {platform::kServiceRunning, 0};
         // pending_queries delays a stop just as it delays a start: the service stays pending for
         // three polls before it counts as stopped.
         s.pending_queries = 3;
       },
       {},
       1,
       "",
       platform::kServiceStopped},
      {"stop of a stopped service", "1", "TRUE", stopped, {}, true, "", platform::kServiceStopped},
      {"stop refused",
       "4",
       "TRUE",
       [](FakeServices::Service& s) {
         s.status = {platform::kServiceRunning, 0};
         // A refused stop must leave the service as it was, so this row expects it to be running
         // still.
         s.stop_error = 1051;
       },
       {NativeAnswer::kCancel},
       0,
       "System error 1051.",
       platform::kServiceRunning},
      {"stop and delete", "2", "TRUE", running, {}, true, "", std::nullopt},
      {"stop and delete while it is still stopping",
       "2",
       "FALSE",
       [](FakeServices::Service& s) {
         s.status = {platform::kServiceRunning, 0};
         // With the wait off and polls still pending, the service must be left present and
         // stopping at the end, unlike the row above, where it is gone.
         s.pending_queries = 2;
       },
       {},
       1,
       "",
       platform::kServiceStopPending},
      {"no such service, ignored",
       "0",
       "TRUE",
       nullptr,
       {NativeAnswer::kNo},
       1,
       "System error 1060.",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NativeActionMachine m;
    platform::FakePlatform& pc = m.fake;
    // Indexing the map creates the service, stopped by default. A null function leaves the map
    // without it, which sets up the missing service.
    if (c.service) c.service(pc.services.services[kName]);
    // The run is not silent, so a failed step asks a question, and the answers filled in below
    // decide how it goes on.
    NativeTestRun run(pc, m.table, /*silent=*/false);
    run.prompts.answers.assign(c.answers.begin(), c.answers.end());
    // The lone prefix entry is the service's name, and "-console" is parameter 2. Both must turn
    // up again in the question's text.
    EXPECT_EQ(m.Perform(run, "Control Service", {"", "-console", c.operation, c.wait}, {kName}),
              c.ran_to_end);
    if (c.asked.empty()) {
      EXPECT_TRUE(run.prompts.asked.empty());
    } else {
      ASSERT_EQ(run.prompts.asked.size(), 1u);
      // A position of 0 means the text has to start with this string, while whatever follows it is
      // left open. For the missing service it starts with "System error 1060.", a blank line and
      // "QexSvc, -console".
      EXPECT_EQ(run.prompts.asked[0].text.find(c.asked + "\r\n\r\n" + kName + ", -console"), 0u)
          << run.prompts.asked[0].text;
    }
    // Looks the service up with find because indexing would create the very entry that a deletion
    // should have removed.
    const auto found = pc.services.services.find(kName);
    if (!c.state) {
      EXPECT_EQ(found, pc.services.services.end());
    } else {
      ASSERT_NE(found, pc.services.services.end());
      EXPECT_EQ(found->second.status.state, *c.state);
    }
    // Control Service records no undo.
    EXPECT_TRUE(m.entries.empty());
  }
}

TEST(ControlServiceTest, WaitingIsBoundedInTimeAndPollsEverySecond) {
  NativeActionMachine m;
  platform::FakePlatform& pc = m.fake;
  // This many pending polls cannot be used up within the limit, so only the time limit can end the
  // wait.
  pc.services.services[kName].pending_queries = 1 << 30;
  EXPECT_TRUE(m.Perform("Control Service", {"", "", "0", "TRUE"}, {kName}));
  // The silent run skipped the failed step after two minutes of polls, once a second.
  EXPECT_GE(pc.services.queries, 120);
  // Two minutes at one poll a second make 120 queries. The upper bound allows two more, for
  // queries made around the timed polls, but still catches a loop that polls faster.
  EXPECT_LE(pc.services.queries, 122);
  EXPECT_GE(pc.clock.tick.load(), kServiceWaitLimitMilliseconds);
  EXPECT_LE(pc.clock.tick.load(), kServiceWaitLimitMilliseconds + 2 * kServicePollMilliseconds);
}

// The undo entry is logged by hand instead of by an install, so the undo is tested alone, even for
// a service that has vanished in the meantime.
TEST(ControlServiceTest, CreatedServiceIsStoppedAndDeletedByTheUndo) {
  struct Case {
    const char* name;
    std::function<void(FakeServices::Service&)> service;
  };
  const Case cases[] = {
      {"running, stops after two polls",
       [](FakeServices::Service& s) {
         s.status = {platform::kServiceRunning, 0};
         // The undo meets a service that does not stop at once, yet must still end with it
         // deleted.
         s.pending_queries = 2;
       }},
      {"stopped", [](FakeServices::Service&) {}},
      {"gone already", nullptr},
  };
  for (bool rollback : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rollback ? ", rollback" : ", uninstall"));
      NativeActionMachine m;
      platform::FakePlatform& pc = m.fake;
      {
        NativeTestRun run(pc, m.table, /*silent=*/false);
        // The entry holds just the service's name. It is logged before the service is put on the
        // machine, as the undo looks at the service only when it runs.
        ASSERT_TRUE(LogNativeUndoAction(run.ctx, "Create Service", kName));
        if (c.service) c.service(pc.services.services[kName]);
        if (rollback) run.engine.RollbackNative();
        EXPECT_TRUE(run.prompts.asked.empty());
      }
      // Runs after the block above has closed the first run, so the undo has to work from what
      // that run left behind.
      if (!rollback) m.Uninstall();
      EXPECT_FALSE(pc.services.services.contains(kName));
    }
  }
}

constexpr char kServiceData[] = "C:\\Setup\\data";
constexpr char kServiceFolder[] = "C:\\Program Files\\Svc";
constexpr char kServiceKey[] = "SYSTEM\\CurrentControlSet\\Services\\QexSvc";

// A machine with the setup's data folder holding the header "S" (the service's program and a
// library); the target folder does not exist yet.
struct ServiceMachine : NativeActionMachine {
  // "C:\\Program Files" exists but its Svc folder does not, so the install has to create the
  // folder and the undo has to remove it again.
  ServiceMachine() {
    fake.file_system.folders = {"C:", "C:\\Program Files", "C:\\Setup", kServiceData};
    fake.file_system.files["C:\\Setup\\data\\svc.exe"] = "program";
    fake.file_system.files["C:\\Setup\\data\\helper.dll"] = "library";
    // A value of another service makes the Services branch of the registry exist before the
    // install.
    fake.registry.PutString(platform::RootKey::kLocalMachine,
                            "SYSTEM\\CurrentControlSet\\Services\\Other", "Description", "x");
    prepare = [](NativeTestRun& run) {
      run.ctx.SetupDataFolder = kServiceData;
      // The header is a flat list: its name, a marker, then each file name followed by an empty
      // string.
      run.ctx.Script.NativeHeaders = {"S", "NEWHEADER", "svc.exe", "", "helper.dll", ""};
      SetVariable(run.ctx, "NATIVE_ERROR", "IGNORE", "Test");
    };
  }

  // Installs the service (header "S") at once; true when the action ran to its end.
  bool Install(NativeTestRun& run, const std::string& description = "Does things") {
    // The first prefix entry picks the header whose files are installed. The last parameter,
    // "-run", ends up behind the program's path in the service's command line.
    return Perform(
        run, "Install Service",
        {"", kServiceFolder, "", "", "", "", "0", "FALSE", "", "", "1", "1", "", "", "-run"},
        {"S", kName, "Qex service", description, "", "RpcSs~+Net"});
  }
};

TEST(InstallServiceTest, InstallsFilesAndServiceAndTheUndoTakesThemAway) {
  struct Case {
    const char* name;
    std::string description;
    // A service of that name is the user's before.
    bool taken = false;
  };
  for (bool rollback : {true, false}) {
    for (const Case& c :
         {Case{"with a description", "Does things"}, Case{"without a description", ""},
          Case{"name taken by the user's service", "Does things", true}}) {
      SCOPED_TRACE(std::string(c.name) + (rollback ? ", rollback" : ", uninstall"));
      ServiceMachine m;
      platform::FakePlatform& pc = m.fake;
      // This service has nothing but a display name, which is how the test later tells that the
      // install did not overwrite it.
      if (c.taken) pc.services.services[kName].definition.display_name = "the user's";
      // Taken after the user's service is added, so the undo has to bring back a machine that
      // still has it.
      const MachineState before = Snapshot(pc);
      {
        NativeTestRun run(pc, m.table);
        EXPECT_TRUE(m.Install(run, c.description));
        EXPECT_EQ(pc.file_system.files.at("C:\\Program Files\\Svc\\svc.exe"), "program");
        EXPECT_EQ(pc.file_system.files.at("C:\\Program Files\\Svc\\helper.dll"), "library");
        ASSERT_TRUE(pc.services.services.contains(kName));
        const platform::ServiceDefinition& service = pc.services.services[kName].definition;
        if (c.taken) {
          EXPECT_EQ(service.display_name, "the user's");
        } else {
          EXPECT_EQ(service.display_name, "Qex service");
          // The program's path contains a space, so it is quoted, and the arguments stay outside
          // the quotes.
          EXPECT_EQ(service.binary_path, "\"C:\\Program Files\\Svc\\svc.exe\" -run");
          EXPECT_EQ(service.service_type, 16u);
          EXPECT_EQ(service.start_type, 3u);
          EXPECT_EQ(service.error_control, 1u);
          // The "~" in "RpcSs~+Net" becomes a zero character and the list ends with two more: 5 +
          // 1 + 4 + 2 = 12. The length is passed because the literal would otherwise be cut at its
          // first zero.
          EXPECT_EQ(service.dependencies, std::string("RpcSs\0+Net\0\0", 12));
        }
        const auto description =
            pc.registry.Get(platform::RootKey::kLocalMachine, kServiceKey, "Description");
        // The description is looked up in the registry, not in the service definition. It must be
        // there exactly when the text is not empty, and this holds for the user's service too, so
        // the undo has to take it away again there.
        EXPECT_EQ(description.has_value(), !c.description.empty());
        if (rollback) run.engine.RollbackNative();
      }
      if (!rollback) m.Uninstall();
      EXPECT_EQ(Snapshot(pc), before);
      // Only a service the install made is deleted.
      EXPECT_EQ(pc.services.services.contains(kName), c.taken);
    }
  }
}

TEST(InstallServiceTest, NoServiceWithoutItsProgram) {
  ServiceMachine m;
  // The file that fails is the library, not the program: one file that cannot be installed is
  // enough to hold back the service, although the action still runs to its end.
  m.fake.file_system.failing_paths.insert("C:\\Program Files\\Svc\\helper.dll");
  NativeTestRun run(m.fake, m.table);
  EXPECT_TRUE(m.Install(run));
  EXPECT_FALSE(m.fake.services.services.contains(kName));
}

}  // namespace
}  // namespace qex
