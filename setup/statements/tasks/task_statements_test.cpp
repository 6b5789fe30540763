/*
 * Runs short scripts of task statements and looks at what reached the fake scheduler, registry,
 * file system and games library. Load packs the statement lines into a script and Run executes it;
 * the fakes and the context belong to the fixture, so what one run leaves behind is still there
 * for a second Load and Run in the same test. Variables needed from the start are given as command
 * line properties before Run, since a run begins with an empty variable store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using TaskStatementsTest = ScriptTest;

// "Schedule Task|name|computer|system start|logon|schedule|day|time|internet|logon flags|program|
// folder|parameters|account|password".
TEST_F(TaskStatementsTest, ScheduleTaskTakesItsParametersExpanded) {
  Load({"Set Variable|APP|Kestrova",
        "Schedule Task|$APP$ Update||FALSE|FALSE|TRUE|Every $DAY$|3:30 PM|TRUE|TRUE|C:\\Program "
        "Files\\$APP$\\update.exe|C:\\Program Files\\$APP$|/q $APP$|svc|$PASS$",
        "Set Variable|DAY|Friday",
        "Schedule Task|$APP$ Weekly|||FALSE|TRUE|Every $DAY$|9:00||||||||",
        "Schedule Task|Daily|||FALSE|true|Monday|9:00||||||||"});
  // DAY is Monday until the script itself sets it to Friday, so the first two tasks must get
  // different weekdays. That shows the parameters are expanded when their statement runs, not when
  // the script is loaded.
  ctx.CommandLineProperties = {"PASS", "Pa55", "DAY", "Monday"};
  Run();
  // The scheduler keeps a task under its name with ".job" added.
  const platform::FakeTaskScheduler::Job* job = fake.task_scheduler.Find("Kestrova Update.job");
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->application, "C:\\Program Files\\Kestrova\\update.exe");
  EXPECT_EQ(job->working_directory, "C:\\Program Files\\Kestrova");
  EXPECT_EQ(job->parameters, "/q Kestrova");
  // The comparison covers the whole value, so an additional flag would fail it as well as a lost
  // one.
  EXPECT_EQ(job->flags, 0x1u | 0x2000u | 0x400u);
  EXPECT_EQ(job->account, "svc");
  EXPECT_EQ(job->password, "Pa55");
  ASSERT_EQ(job->triggers.size(), 1u);
  EXPECT_EQ(job->triggers[0].trigger_type, 2u);
  // Weekdays are bits counted from Sunday as bit 0: Monday is 1 << 1 = 0x2, and Friday, checked
  // below, is 1 << 5 = 0x20.
  EXPECT_EQ(job->triggers[0].type_data[1], 0x2);
  EXPECT_EQ(job->triggers[0].start_hour, 15);

  ASSERT_NE(fake.task_scheduler.Find("Kestrova Weekly.job"), nullptr);
  EXPECT_EQ(fake.task_scheduler.Find("Kestrova Weekly.job")->triggers[0].type_data[1], 0x20);
  // "true" in lower case is no TRUE: a one-time trigger at midnight.
  ASSERT_NE(fake.task_scheduler.Find("Daily.job"), nullptr);
  EXPECT_EQ(fake.task_scheduler.Find("Daily.job")->triggers[0].trigger_type, 0u);
  // The statement gives 9:00, but the start time counts only with the time schedule flag, so the
  // hour stays 0.
  EXPECT_EQ(fake.task_scheduler.Find("Daily.job")->triggers[0].start_hour, 0);
}

// The password is expanded but is no path: doubled backslashes stay doubled, as in "Run
// Program As".
TEST_F(TaskStatementsTest, ScheduleTaskKeepsThePasswordWhole) {
  struct Case {
    const char* task;
    const char* parameter;
    const char* password;
  };
  // After C++ unescaping, the script holds two backslashes in a row. One case types them directly
  // and the other brings them in through a variable, so both ways into the password are covered.
  const Case cases[] = {
      {"Typed", "se\\\\cret", "se\\\\cret"},
      {"Expanded", "$PASS$", "a\\\\b"},
  };
  std::vector<std::string> statements;
  for (const Case& c : cases) {
    // The nine bars after the name leave parameters 2 to 9 empty and put the program at 10; the
    // folder and parameters stay empty, which puts the account at 13 and the password at 14.
    statements.push_back(std::string("Schedule Task|") + c.task + "|||||||||C:\\app.exe|||svc|" +
                         c.parameter);
  }
  ctx.CommandLineProperties = {"PASS", "a\\\\b"};
  Load(statements);
  Run();
  for (const Case& c : cases) {
    const platform::FakeTaskScheduler::Job* job =
        fake.task_scheduler.Find(std::string(c.task) + ".job");
    ASSERT_NE(job, nullptr) << c.task;
    EXPECT_EQ(job->password, c.password) << c.task;
  }
}

TEST_F(TaskStatementsTest, DeleteScheduledTaskRemovesIt) {
  fake.task_scheduler.Put({.name = "Kestrova Update.job"});
  // The second delete names a task that does not exist; the variable set after it shows that the
  // run was not stopped.
  Load({"Set Variable|APP|Kestrova", "Delete Scheduled Task|$APP$ Update|",
        "Delete Scheduled Task|Missing|", "Set Variable|T|went on"});
  Run();
  EXPECT_TRUE(fake.task_scheduler.jobs.empty());
  EXPECT_EQ(Var("T"), "went on");
}

// The task statements share the service form's scheduler, one for the run: what a statement
// listed stays listed, and a Schedule Task that fails before saving leaves it active until the
// next task statement connects anew (and deactivates it).
TEST_F(TaskStatementsTest, TheTaskStatementsShareTheServiceFormsScheduler) {
  // With this error set, the fake refuses the account, so the task is never saved.
  fake.task_scheduler.account_error = static_cast<int32_t>(0x80070005);
  Load({"Schedule Task|Refused|||||||||C:\\app.exe||||"});
  Run();
  EXPECT_TRUE(task_scheduler.Active());
  EXPECT_EQ(fake.task_scheduler.Find("Refused.job"), nullptr);

  fake.task_scheduler.account_error = 0;
  Load({"Schedule Task|Kept|||||||||C:\\app.exe||||", "Delete Scheduled Task|Other|"});
  Run();
  EXPECT_FALSE(task_scheduler.Active());
  ASSERT_NE(fake.task_scheduler.Find("Kept.job"), nullptr);
  std::vector<std::string> listed;
  for (const auto& task : task_scheduler.Tasks()) listed.push_back(task->FileName());
  // Refused.job is still listed although the fake scheduler holds no such job: the list belongs to
  // the shared scheduler object and survives from the first run.
  EXPECT_EQ(listed, (std::vector<std::string>{"Kept.job", "Refused.job"}));
}

// "Create Media Center|program|context|image|application id|title".
TEST_F(TaskStatementsTest, MediaCenterEntriesComeAndGo) {
  // The application id is the last part of the key, which is how the delete statement finds the
  // entry from the id alone.
  constexpr char kStartMenu[] =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Media Center\\Extensibility\\"
      "Categories\\Start Menu\\{K1}";
  Load({"Set Variable|APP|Kestrova",
        "Create Media Center|C:\\Program Files\\$APP$\\player.exe|$CTX$||{K1}|$APP$ Player",
        "Set Variable|T|$APP$"});
  ctx.CommandLineProperties = {"CTX", "play"};
  Run();
  // Gives the raw data of a value, or "(none)" when it was not written, so that a missing value
  // differs from an empty one.
  const auto text = [&](const char* name) {
    const std::optional<platform::RegistryValue> value =
        fake.registry.Get(platform::RootKey::kLocalMachine, kStartMenu, name);
    return value ? value->data : std::string("(none)");
  };
  // String data is stored with its terminating zero, so the expected text carries one as well.
  EXPECT_EQ(text("Run"), std::string("C:\\Program Files\\Kestrova\\player.exe") + '\0');
  EXPECT_EQ(text("Title"), std::string("Kestrova Player") + '\0');
  EXPECT_EQ(text("Context"), std::string("play") + '\0');
  // An empty image parameter leaves the value out instead of writing an empty one.
  EXPECT_EQ(text("ImageUrl"), "(none)");

  Load({"Delete Media Center|{K1}"});
  Run();
  EXPECT_FALSE(fake.registry.HasKey(platform::RootKey::kLocalMachine, kStartMenu));
}

// "Create Games Explorer|definition file|install folder", "Delete Games Explorer|definition
// file": the library is written into the support folder once, the scope follows ALLUSERS.
TEST_F(TaskStatementsTest, GamesExplorerStatementsCallTheWrittenLibrary) {
  // This must equal the support folder plus the file name, since the statement writes the library
  // there.
  constexpr char kLibrary[] = "C:\\Temp\\qex7\\gameux.dll";
  ctx.SupportFolder = "C:\\Temp\\qex7\\";
  fake.games_explorer.loadable = kLibrary;
  struct Case {
    const char* all_users;
    int32_t scope;
  };
  // The comparison with "TRUE" ignores case, so "true" gives scope 2 as well; an empty value and
  // other text such as "yes" give 3.
  for (const Case& c : {Case{"true", 2}, Case{"TRUE", 2}, Case{"", 3}, Case{"yes", 3}}) {
    SCOPED_TRACE(c.all_users);
    // The context outlives a pass of the loop. Forgetting the library path makes each case write
    // the library again, and clearing the calls keeps indexes 0 and 1 for this case's install and
    // uninstall.
    ctx.GamesExplorer.GameUXLibraryPath.clear();
    fake.games_explorer.calls.clear();
    Load({"Set Variable|GAME|Brannic", std::string("Set Variable|ALLUSERS|") + c.all_users,
          "Create Games Explorer|C:\\Games\\$GAME$\\$GAME$.exe|C:\\Games\\$GAME$",
          "Delete Games Explorer|C:\\Games\\$GAME$\\$GAME$.exe", "Set Variable|T|went on"});
    Run();
    EXPECT_EQ(fake.file_system.files[kLibrary], "MZ gameux");
    ASSERT_EQ(fake.games_explorer.calls.size(), 2u);
    const platform::FakeGamesExplorer::Call& install = fake.games_explorer.calls[0];
    EXPECT_EQ(install.export_name, "GameExplorerInstallA");
    EXPECT_EQ(install.definition, "C:\\Games\\Brannic\\Brannic.exe");
    EXPECT_EQ(install.install_folder, "C:\\Games\\Brannic");
    EXPECT_EQ(install.scope, c.scope);
    EXPECT_EQ(fake.games_explorer.calls[1].export_name, "GameExplorerUninstallA");
    EXPECT_EQ(fake.games_explorer.calls[1].definition, "C:\\Games\\Brannic\\Brannic.exe");
    EXPECT_EQ(Var("T"), "went on");
  }
}

// Without the library the statements end quietly and the run goes on; the debug log says why.
TEST_F(TaskStatementsTest, GamesExplorerWithoutTheLibraryGoesOn) {
  constexpr char kLog[] = "C:\\logs\\setup.log";
  // Without the resource there is nothing to write into the support folder, so neither statement
  // finds a library to load.
  fake.games_explorer.resource = std::nullopt;
  ctx.SupportFolder = "C:\\Temp\\qex7\\";
  LogTo(kLog);
  Load({"Create Games Explorer|C:\\Games\\b.exe|C:\\Games",
        "Delete Games Explorer|C:\\Games\\b.exe", "Set Variable|T|went on"});
  Run();
  EXPECT_EQ(Var("T"), "went on");
  EXPECT_FALSE(ctx.ExitCode.has_value());
  const std::vector<std::string> lines = LogLines(kLog);
  // Counts the log lines that contain the text, so a message repeated by the second statement
  // would show up as 2.
  const auto logged = [&](const std::string& part) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  };
  // The missing resource is named once: the second statement does not try to write it again.
  EXPECT_EQ(logged("the setup program carries no resource GAMEUX"), 1);
  EXPECT_EQ(logged("does not load or has no GameExplorerInstallA (\"C:\\Games\\b.exe\")"), 1);
  // The delete statement still attempts its own call and logs that failure, even though the
  // missing resource is not reported again.
  EXPECT_EQ(logged("does not load or has no GameExplorerUninstallA"), 1);
}

}  // namespace
}  // namespace qex
