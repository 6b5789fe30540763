#include <gtest/gtest.h>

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
  ctx.CommandLineProperties = {"PASS", "Pa55", "DAY", "Monday"};
  Run();
  const platform::FakeTaskScheduler::Job* job = fake.task_scheduler.Find("Kestrova Update.job");
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->application, "C:\\Program Files\\Kestrova\\update.exe");
  EXPECT_EQ(job->working_directory, "C:\\Program Files\\Kestrova");
  EXPECT_EQ(job->parameters, "/q Kestrova");
  EXPECT_EQ(job->flags, 0x1u | 0x2000u | 0x400u);
  EXPECT_EQ(job->account, "svc");
  EXPECT_EQ(job->password, "Pa55");
  ASSERT_EQ(job->triggers.size(), 1u);
  EXPECT_EQ(job->triggers[0].trigger_type, 2u);
  EXPECT_EQ(job->triggers[0].type_data[1], 0x2);
  EXPECT_EQ(job->triggers[0].start_hour, 15);

  ASSERT_NE(fake.task_scheduler.Find("Kestrova Weekly.job"), nullptr);
  EXPECT_EQ(fake.task_scheduler.Find("Kestrova Weekly.job")->triggers[0].type_data[1], 0x20);
  // "true" in lower case is no TRUE: a one-time trigger at midnight.
  ASSERT_NE(fake.task_scheduler.Find("Daily.job"), nullptr);
  EXPECT_EQ(fake.task_scheduler.Find("Daily.job")->triggers[0].trigger_type, 0u);
  EXPECT_EQ(fake.task_scheduler.Find("Daily.job")->triggers[0].start_hour, 0);
}

TEST_F(TaskStatementsTest, DeleteScheduledTaskRemovesIt) {
  fake.task_scheduler.Put({.name = "Kestrova Update.job"});
  Load({"Set Variable|APP|Kestrova", "Delete Scheduled Task|$APP$ Update|",
        "Delete Scheduled Task|Missing|", "Set Variable|T|went on"});
  Run();
  EXPECT_TRUE(fake.task_scheduler.jobs.empty());
  EXPECT_EQ(Var("T"), "went on");
}

// "Create Media Center|program|context|image|application id|title".
TEST_F(TaskStatementsTest, MediaCenterEntriesComeAndGo) {
  constexpr char kStartMenu[] =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Media Center\\Extensibility\\"
      "Categories\\Start Menu\\{K1}";
  Load({"Set Variable|APP|Kestrova",
        "Create Media Center|C:\\Program Files\\$APP$\\player.exe|$CTX$||{K1}|$APP$ Player",
        "Set Variable|T|$APP$"});
  ctx.CommandLineProperties = {"CTX", "play"};
  Run();
  const auto text = [&](const char* name) {
    const std::optional<platform::RegistryValue> value =
        fake.registry.Get(platform::RootKey::kLocalMachine, kStartMenu, name);
    return value ? value->data : std::string("(none)");
  };
  EXPECT_EQ(text("Run"), std::string("C:\\Program Files\\Kestrova\\player.exe") + '\0');
  EXPECT_EQ(text("Title"), std::string("Kestrova Player") + '\0');
  EXPECT_EQ(text("Context"), std::string("play") + '\0');
  EXPECT_EQ(text("ImageUrl"), "(none)");

  Load({"Delete Media Center|{K1}"});
  Run();
  EXPECT_FALSE(fake.registry.HasKey(platform::RootKey::kLocalMachine, kStartMenu));
}

}  // namespace
}  // namespace qex
