/*
 * Runs schedule requests against a fake platform and checks what reaches the fake scheduler's jobs
 * and the debug log. A test takes the Weekly request, changes the fields it cares about, calls
 * ScheduleTask or DeleteScheduledTask, then reads the outcome back through Saved and LogText.
 * Calls within one test share the fixture's scheduler and fake, so a job saved by one call is
 * there for the next. The failure table builds a fresh fake per row instead, and two tests without
 * the fixture cover text wiping and time reading.
 */
#include "setup/integration/task_scheduler/scheduled_tasks.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "platform/secret_text.h"

namespace qex {
namespace {

using Job = platform::FakeTaskScheduler::Job;
using platform::TaskTriggerRecord;

constexpr char kScheduledTasksLog[] = "C:\\logs\\setup.log";

class ScheduledTasksTest : public ::testing::Test {
 protected:
  // ScheduleTask returns nothing and reports failures only in the log, so the log needs its path
  // before a test makes a call.
  ScheduledTasksTest() { ctx.Log.SetPath(kScheduledTasksLog); }

  // A weekly task on Monday 15:30 as the script would ask for it.
  static ScheduleTaskRequest Weekly() {
    // Computer, account and password keep their empty defaults. Take a fresh request per call
    // where a password matters, because ScheduleTask wipes it in the request it is given.
    return {.TaskName = "Nightly Backup",
            .UseTimeSchedule = true,
            .Day = "Monday",
            .StartTime = "3:30 PM",
            .LogonFlags = "FALSE|FALSE",
            .Program = "C:\\Program Files\\Kestrova\\backup.exe",
            .WorkingFolder = "C:\\Program Files\\Kestrova",
            .Parameters = "/all /quiet"};
  }

  // Null when no such job is stored. The lookup ignores letter case: a job named "Nightly
  // Backup.JOB" is found through the default name.
  const Job* Saved(const char* name = "Nightly Backup.job") { return system.Find(name); }

  // The debug log's text; its UTF-16 lines read as ASCII.
  std::string LogText() {
    std::string text;
    for (const char c : fake.file_system.files[kScheduledTasksLog]) {
      if (c != '\0') text += c;
    }
    return text;
  }

  // Declared first because the scheduler below keeps references into it; members are destroyed in
  // reverse order, so the fake goes last.
  platform::FakePlatform fake;
  platform::FakeTaskScheduler& system = fake.task_scheduler;
  RunContext ctx{fake.Seams()};
  TTaskScheduler scheduler{system, fake.locale, fake.system_info};
};

TEST_F(ScheduledTasksTest, AWeeklyTaskIsSavedWithProgramFlagsAndTrigger) {
  ScheduleTaskRequest request = Weekly();
  ScheduleTask(ctx, scheduler, request);
  const Job* job = Saved();
  ASSERT_NE(job, nullptr) << LogText();
  EXPECT_EQ(job->application, "C:\\Program Files\\Kestrova\\backup.exe");
  EXPECT_EQ(job->parameters, "/all /quiet");
  EXPECT_EQ(job->working_directory, "C:\\Program Files\\Kestrova");
  // A new task loses the battery flags it was made with.
  EXPECT_EQ(job->flags, 0u);
  ASSERT_EQ(job->triggers.size(), 1u);
  // "3:30 PM" becomes 15 and 30. In the weekly data the 1 is an interval of one week and 0x2 is
  // Monday's bit.
  EXPECT_EQ(job->triggers[0], (TaskTriggerRecord{.begin_year = 2026,
                                                 .begin_month = 12,
                                                 .begin_day = 12,
                                                 .start_hour = 15,
                                                 .start_minute = 30,
                                                 .trigger_type = kTriggerWeekly,
                                                 .type_data = {1, 0x2, 0, 0}}));
  // The work must end disconnected, so that a later request starts with a new connection.
  EXPECT_FALSE(scheduler.Active());
}

// The rows run one after another on the same task: the first creates it and the later ones change
// it, so a trigger left over from an earlier row would show up as a second one.
TEST_F(ScheduledTasksTest, TheTriggerFollowsTheScheduleParameters) {
  const struct {
    const char* label;
    bool at_system_start;
    bool at_logon;
    bool use_time_schedule;
    const char* day;
    const char* time;
    TaskTriggerRecord expected;
  } cases[] = {
      {"the first weekday named wins",
       false,
       false,
       true,
       "Every Friday and Monday",
       "9:05",
       {.start_hour = 9,
        .start_minute = 5,
        .trigger_type = kTriggerWeekly,
        .type_data = {1, 0x2, 0, 0}}},
      {"sunday is searched last",
       false,
       false,
       true,
       "SUNDAY or saturday",
       "9:05 am",
       {.start_hour = 9,
        .start_minute = 5,
        .trigger_type = kTriggerWeekly,
        .type_data = {1, 0x40, 0, 0}}},
      {"no weekday: every day",
       false,
       false,
       true,
       "weekdays",
       "11:45 PM",
       {.start_hour = 23,
        .start_minute = 45,
        .trigger_type = kTriggerDaily,
        .type_data = {1, 0, 0, 0}}},
      {"every day",
       false,
       false,
       true,
       "every day",
       "12:10 AM",
       {.start_hour = 0,
        .start_minute = 10,
        .trigger_type = kTriggerDaily,
        .type_data = {1, 0, 0, 0}}},
      {"an unreadable time is midnight",
       false,
       false,
       true,
       "Tuesday",
       "25:00",
       {.trigger_type = kTriggerWeekly, .type_data = {1, 0x4, 0, 0}}},
      {"no time at all is midnight",
       false,
       false,
       true,
       "Tuesday",
       "",
       {.trigger_type = kTriggerWeekly, .type_data = {1, 0x4, 0, 0}}},
      {"seconds are dropped",
       false,
       false,
       true,
       "thursday",
       "17:20:59",
       {.start_hour = 17,
        .start_minute = 20,
        .trigger_type = kTriggerWeekly,
        .type_data = {1, 0x10, 0, 0}}},
      {"no schedule: once at midnight",
       false,
       false,
       false,
       "Monday",
       "3:30 PM",
       {.trigger_type = kTriggerOnce}},
      {"logon wins over the schedule, whose time stays",
       false,
       true,
       true,
       "Monday",
       "3:30 PM",
       {.start_hour = 15,
        .start_minute = 30,
        .trigger_type = kTriggerAtLogon,
        .type_data = {1, 0x2, 0, 0}}},
      {"system start wins over logon",
       true,
       true,
       false,
       "",
       "",
       {.trigger_type = kTriggerAtSystemStart}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScheduleTaskRequest request = Weekly();
    request.AtSystemStart = c.at_system_start;
    request.AtLogon = c.at_logon;
    request.UseTimeSchedule = c.use_time_schedule;
    request.Day = c.day;
    request.StartTime = c.time;
    ScheduleTask(ctx, scheduler, request);
    const Job* job = Saved();
    ASSERT_NE(job, nullptr) << LogText();
    ASSERT_EQ(job->triggers.size(), 1u);
    // The rows leave the start date out since it is the same whichever trigger is chosen; it is
    // filled in here before the whole records are compared.
    TaskTriggerRecord expected = c.expected;
    expected.begin_year = 2026;
    expected.begin_month = 12;
    expected.begin_day = 12;
    EXPECT_EQ(job->triggers[0], expected);
  }
}

TEST_F(ScheduledTasksTest, TheFlagsFollowTheLogonFlagsAndTheConnectionFlag) {
  // The text splits at the bar. In these rows the first part sets 0x1 (interactive) only as
  // upper-case "TRUE"; "true|" does not. The second part sets 0x2000 (only when logged on) when it
  // is "TRUE", empty or absent, while "FALSE" or "no" leaves it off. So "TRUE" alone gives 0x1 |
  // 0x2000 and an empty text gives 0x2000. The connection flag adds 0x400 independently.
  const struct {
    const char* logon_flags;
    bool only_when_connected;
    uint32_t flags;
  } cases[] = {
      {"TRUE", false, 0x1 | 0x2000}, {"TRUE|FALSE", false, 0x1}, {"FALSE|TRUE", false, 0x2000},
      {"true|", false, 0x2000},      {"|no", true, 0x400},       {"", false, 0x2000},
      {"FALSE|FALSE", true, 0x400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logon_flags);
    ScheduleTaskRequest request = Weekly();
    request.LogonFlags = c.logon_flags;
    request.OnlyWhenConnected = c.only_when_connected;
    ScheduleTask(ctx, scheduler, request);
    ASSERT_NE(Saved(), nullptr);
    // The flags are replaced, not merged: the task saved by the first row holds 0x2001, and the
    // second row must bring it down to 0x1.
    EXPECT_EQ(Saved()->flags, c.flags);
  }
}

TEST_F(ScheduledTasksTest, AnExistingTaskIsChangedInPlace) {
  // The stored task is disabled (0x4), avoids batteries (0x40) and has two triggers. Its
  // upper-case extension means it is found only if letter case is ignored.
  Job existing{.name = "Nightly Backup.JOB", .application = "old.exe", .flags = 0x4 | 0x40};
  existing.triggers = {{.trigger_type = kTriggerDaily}, {.trigger_type = kTriggerAtLogon}};
  system.Put(existing);
  ScheduleTaskRequest request = Weekly();
  ScheduleTask(ctx, scheduler, request);
  ASSERT_EQ(system.jobs.size(), 1u);
  const Job* job = Saved();
  EXPECT_EQ(job->name, "Nightly Backup.JOB");
  EXPECT_EQ(job->application, "C:\\Program Files\\Kestrova\\backup.exe");
  // None of the old flags survives, so rescheduling a disabled task enables it again.
  EXPECT_EQ(job->flags, 0u);
  ASSERT_EQ(job->triggers.size(), 1u);
  EXPECT_EQ(job->triggers[0].trigger_type, kTriggerWeekly);
  EXPECT_EQ(std::count(system.calls.begin(), system.calls.end(), "NewWorkItem Nightly Backup.job"),
            0);
}

TEST_F(ScheduledTasksTest, ThePasswordGoesToTheSchedulerOnlyAndIsWiped) {
  ScheduleTaskRequest request = Weekly();
  request.Account = "KESTROVA\\svc";
  request.Password = "Task-Pa55word";
  ScheduleTask(ctx, scheduler, request);
  ASSERT_NE(Saved(), nullptr);
  EXPECT_EQ(Saved()->account, "KESTROVA\\svc");
  EXPECT_EQ(Saved()->password, "Task-Pa55word");
  EXPECT_EQ(request.Password, "");

  // Refused by the scheduler: logged with the task and the reason, but not the password; the
  // task keeps its stored state.
  system.account_error = platform::kTaskAccessDenied;
  request = Weekly();
  request.Account = "KESTROVA\\other";
  request.Password = "Task-Pa55word";
  ScheduleTask(ctx, scheduler, request);
  // The refused account change must not be saved, so the account from the first call is still
  // there.
  EXPECT_EQ(Saved()->account, "KESTROVA\\svc");
  EXPECT_EQ(request.Password, "");
  const std::string log = LogText();
  EXPECT_NE(log.find("Schedule Task \"Nightly Backup\": OLE error 80070005"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("Pa55word"), std::string::npos) << log;
}

TEST(WipedTextTest, TheCharactersAreOverwrittenInPlace) {
  // Longer than the string's inner buffer, so the characters lie in a heap block.
  std::string secret = "a password long enough to live on the heap";
  const char* bytes = secret.data();
  const size_t size = secret.size();
  platform::WipeText(secret);
  EXPECT_TRUE(secret.empty());
  // An unchanged address shows that the same buffer was kept, so the zeros checked next lie where
  // the secret was.
  EXPECT_EQ(secret.data(), bytes);
  EXPECT_EQ(std::string(bytes, size), std::string(size, '\0'));
}

TEST_F(ScheduledTasksTest, SwallowedFailuresAreLoggedWithTheTaskAndTheReason) {
  const struct {
    const char* label;
    void (*arrange)(platform::FakeTaskScheduler&);
    const char* computer;
    const char* logged;
    bool saved;
  } cases[] = {
      {"scheduler not running", [](platform::FakeTaskScheduler& s) { s.running = false; }, "",
       "Schedule Task \"Nightly Backup\": Task Scheduler service is not running.", false},
      {"scheduler cannot be created",
       [](platform::FakeTaskScheduler& s) { s.connect_error = platform::kTaskAccessDenied; }, "",
       "Schedule Task \"Nightly Backup\": OLE error 80070005", false},
      {"computer out of reach", [](platform::FakeTaskScheduler&) {}, "ELSEWHERE",
       "Schedule Task \"Nightly Backup\": computer \"ELSEWHERE\": OLE error 80070035", false},
      {"task that cannot be activated",
       [](platform::FakeTaskScheduler& s) {
         s.Put({.name = "Nightly Backup.job"});
         // The job exists but its activation fails, which AddTask cannot tell from a missing task.
         // It goes on to NewWorkItem, whose 80070050 (file exists) is what gets logged.
         s.unreadable.insert("NIGHTLY BACKUP.JOB");
       },
       // Not found, so added: the job file is in the way.
       "", "Schedule Task \"Nightly Backup\": OLE error 80070050", true},
      {"save refused",
       [](platform::FakeTaskScheduler& s) { s.save_error = platform::kTaskAccessDenied; }, "",
       "Schedule Task \"Nightly Backup\": not saved: OLE error 80070005", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh fake, context and scheduler per row keep one row's fault and log lines out of the
    // next.
    platform::FakePlatform case_fake;
    RunContext case_ctx{case_fake.Seams()};
    case_ctx.Log.SetPath(kScheduledTasksLog);
    c.arrange(case_fake.task_scheduler);
    TTaskScheduler case_scheduler{case_fake.task_scheduler, case_fake.locale,
                                  case_fake.system_info};
    ScheduleTaskRequest request = Weekly();
    request.TargetComputer = c.computer;
    ScheduleTask(case_ctx, case_scheduler, request);
    std::string log;
    for (const char ch : case_fake.file_system.files[kScheduledTasksLog]) {
      if (ch != '\0') log += ch;
    }
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    // Only the task that exists but cannot be activated is on disk (as it was).
    EXPECT_EQ(case_fake.task_scheduler.Find("Nightly Backup.job") != nullptr, c.saved);
  }
}

TEST_F(ScheduledTasksTest, ANameOutsideTheTasksFolderIsRefusedAndLogged) {
  // These names point to parent folders or a subfolder, or hold a colon or a wildcard, so none is
  // a plain file name inside the tasks folder.
  for (const char* name : {"..\\..\\Windows\\win", "sub\\task", "a:b", "what?"}) {
    SCOPED_TRACE(name);
    // Cleared so that the check below sees only calls made for this name: both functions must
    // refuse it before they reach the scheduler.
    system.calls.clear();
    ScheduleTaskRequest request = Weekly();
    request.TaskName = name;
    // A refused name ends the work early, and the password has to be wiped on that path too.
    request.Password = "Task-Pa55word";
    ScheduleTask(ctx, scheduler, request);
    DeleteScheduledTask(ctx.Log, scheduler, name, "");
    EXPECT_TRUE(system.calls.empty());
    EXPECT_TRUE(system.jobs.empty());
    EXPECT_EQ(request.Password, "");
    const std::string log = LogText();
    EXPECT_NE(log.find("Schedule Task \"" + std::string(name) + "\": refused"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Delete Scheduled Task \"" + std::string(name) + "\": refused"),
              std::string::npos)
        << log;
  }
}

TEST_F(ScheduledTasksTest, DeleteRemovesTheTaskAndLogsAMissingOne) {
  ScheduleTaskRequest request = Weekly();
  ScheduleTask(ctx, scheduler, request);
  ASSERT_NE(Saved(), nullptr);
  DeleteScheduledTask(ctx.Log, scheduler, "nightly backup", "");
  EXPECT_EQ(Saved(), nullptr);
  EXPECT_FALSE(scheduler.Active());
  // The task is gone by now, so the scheduler answers 80070002 (file not found), and the call must
  // still disconnect.
  DeleteScheduledTask(ctx.Log, scheduler, "Nightly Backup", "");
  EXPECT_NE(LogText().find("Delete Scheduled Task \"Nightly Backup\": OLE error 80070002"),
            std::string::npos);
  EXPECT_FALSE(scheduler.Active());
}

TEST(EnglishUsTimeTest, TimesReadWithTheUnitedStatesFormats) {
  // With AM or PM the hour must be 1 to 12: "12:00 AM" is hour 0, "12:15 PM" stays 12, and "13:00
  // PM" or "0:30 AM" is refused. Without a marker the 24-hour clock applies, so "25:00" fails. A
  // lone "7" is a full hour, seconds are read and dropped, and words after the time spoil it.
  const struct {
    const char* text;
    std::optional<TimeOfDay> time;
  } cases[] = {
      {"3:30 PM", TimeOfDay{15, 30}},  {"3:30pm", TimeOfDay{15, 30}},
      {"PM 3:30", TimeOfDay{15, 30}},  {"12:00 AM", TimeOfDay{0, 0}},
      {"12:15 PM", TimeOfDay{12, 15}}, {" 15:30 ", TimeOfDay{15, 30}},
      {"7", TimeOfDay{7, 0}},          {"23:59:59", TimeOfDay{23, 59}},
      {"25:00", std::nullopt},         {"13:00 PM", std::nullopt},
      {"0:30 AM", std::nullopt},       {"10:60", std::nullopt},
      {"10:", std::nullopt},           {"half past three", std::nullopt},
      {"3:30 PM later", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<TimeOfDay> time = ReadEnglishUsTime(c.text);
    // Stops at a row whose two sides disagree, so the reads below find a value in both optionals.
    ASSERT_EQ(time.has_value(), c.time.has_value());
    if (time) {
      EXPECT_EQ(time->hour, c.time->hour);
      EXPECT_EQ(time->minute, c.time->minute);
    }
  }
}

}  // namespace
}  // namespace qex
