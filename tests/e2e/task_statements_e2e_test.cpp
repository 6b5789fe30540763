// Packed setups schedule a task through Wine's Task Scheduler 1.0, which keeps real job files in
// the tasks folder; the test reads the job back through the same interfaces from its own process.
// They write and remove Media Center entries, which the test reads from the registry.
#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: mstask.h needs its types.
#include <mstask.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/com_pointer.h"
#include "platform/win32/com_scope.h"
#include "platform/win32/task_scheduler_guids.h"
#include "tests/e2e/script_results.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

constexpr char kTasksProductCode[] = "{44444444-2222-3333-4444-777777777777}";
constexpr wchar_t kTaskJob[] = L"Qex E2E Backup";

// A job as the scheduler reports it to this process.
struct StoredJob {
  std::wstring application;
  std::wstring parameters;
  std::wstring working_directory;
  DWORD flags = 0;
  WORD trigger_count = 0;
  TASK_TRIGGER trigger{};
};

std::wstring TakeTaskText(LPWSTR text) {
  std::wstring copy = text != nullptr ? text : L"";
  CoTaskMemFree(text);
  return copy;
}

// The job read through ITaskScheduler; nullopt when the scheduler has no such task.
std::optional<StoredJob> ReadJob(const wchar_t* name) {
  const platform::ComScope com;
  platform::ComPointer<ITaskScheduler> scheduler;
  if (FAILED(CoCreateInstance(platform::kClsidTaskScheduler, nullptr, CLSCTX_INPROC_SERVER,
                              platform::kIidTaskScheduler,
                              reinterpret_cast<void**>(scheduler.put())))) {
    ADD_FAILURE() << "no Task Scheduler";
    return std::nullopt;
  }
  platform::ComPointer<ITask> task;
  if (FAILED(scheduler->Activate(name, platform::kIidTask,
                                 reinterpret_cast<IUnknown**>(task.put())))) {
    return std::nullopt;
  }
  StoredJob job;
  LPWSTR text = nullptr;
  if (SUCCEEDED(task->GetApplicationName(&text))) job.application = TakeTaskText(text);
  if (SUCCEEDED(task->GetParameters(&text))) job.parameters = TakeTaskText(text);
  if (SUCCEEDED(task->GetWorkingDirectory(&text))) job.working_directory = TakeTaskText(text);
  task->GetFlags(&job.flags);
  task->GetTriggerCount(&job.trigger_count);
  platform::ComPointer<ITaskTrigger> trigger;
  if (job.trigger_count > 0 && SUCCEEDED(task->GetTrigger(0, trigger.put()))) {
    job.trigger.cbTriggerSize = sizeof(TASK_TRIGGER);
    trigger->GetTrigger(&job.trigger);
  }
  return job;
}

// "Schedule Task" with the parameters in their order after the name and the computer.
std::string ScheduleTask(const std::vector<std::string>& params) {
  std::vector<std::string> all = {"Qex E2E Backup", ""};
  all.insert(all.end(), params.begin(), params.end());
  return Statement("Schedule Task", all);
}

class TaskStatementsRunTest : public testing::Test {
 protected:
  TaskStatementsRunTest() : setup("e2e_tasks") {}

  unsigned long Run(const std::string& statements) {
    setup.Pack(ProductSource(kTasksProductCode, "E2E Tasks") + statements);
    setup.AddResource("good.res");
    return setup.Run();
  }

  std::string Log() const {
    std::string text;
    for (const std::string& line : setup.LogLines()) text += line + "\n";
    return text;
  }

  SetupFolder setup;
};

TEST_F(TaskStatementsRunTest, SchedulesAWeeklyTaskChangesItInPlaceAndDeletesIt) {
  Run(Statement("Delete Scheduled Task", {"Qex E2E Backup", ""}));
  ASSERT_FALSE(ReadJob(kTaskJob).has_value());

  // Every Monday at 15:30, interactive, only when connected to the Internet.
  ASSERT_EQ(
      Run(ScheduleTask({"FALSE", "FALSE", "TRUE", "Every Monday", "3:30 PM", "TRUE", "TRUE|FALSE",
                        "C:\\windows\\notepad.exe", "C:\\windows", "/a \"read me.txt\"", "", ""})),
      0u)
      << Log();
  std::optional<StoredJob> job = ReadJob(kTaskJob);
  ASSERT_TRUE(job.has_value()) << Log();
  EXPECT_EQ(job->application, L"C:\\windows\\notepad.exe");
  EXPECT_EQ(job->parameters, L"/a \"read me.txt\"");
  EXPECT_EQ(job->working_directory, L"C:\\windows");
  EXPECT_EQ(job->flags, DWORD{TASK_FLAG_INTERACTIVE | TASK_FLAG_RUN_IF_CONNECTED_TO_INTERNET});
  ASSERT_EQ(job->trigger_count, 1);
  EXPECT_EQ(job->trigger.TriggerType, TASK_TIME_TRIGGER_WEEKLY);
  EXPECT_EQ(job->trigger.Type.Weekly.rgfDaysOfTheWeek, TASK_MONDAY);
  EXPECT_EQ(job->trigger.Type.Weekly.WeeksInterval, 1);
  EXPECT_EQ(job->trigger.wStartHour, 15);
  EXPECT_EQ(job->trigger.wStartMinute, 30);
  SYSTEMTIME today{};
  GetLocalTime(&today);
  EXPECT_EQ(job->trigger.wBeginYear, today.wYear);

  // A second Schedule Task of the name changes the task in place: a daily trigger, run only
  // while a user is logged on.
  ASSERT_EQ(Run(ScheduleTask({"FALSE", "FALSE", "TRUE", "every day", "9:05", "FALSE", "FALSE",
                              "C:\\windows\\regedit.exe", "C:\\", "", "", ""})),
            0u);
  job = ReadJob(kTaskJob);
  ASSERT_TRUE(job.has_value()) << Log();
  EXPECT_EQ(job->application, L"C:\\windows\\regedit.exe");
  EXPECT_EQ(job->parameters, L"");
  EXPECT_EQ(job->working_directory, L"C:\\");
  EXPECT_EQ(job->flags, DWORD{TASK_FLAG_RUN_ONLY_IF_LOGGED_ON});
  ASSERT_EQ(job->trigger_count, 1);
  EXPECT_EQ(job->trigger.TriggerType, TASK_TIME_TRIGGER_DAILY);
  EXPECT_EQ(job->trigger.Type.Daily.DaysInterval, 1);
  EXPECT_EQ(job->trigger.wStartHour, 9);
  EXPECT_EQ(job->trigger.wStartMinute, 5);

  ASSERT_EQ(Run(Statement("Delete Scheduled Task", {"Qex E2E Backup", ""})), 0u);
  EXPECT_FALSE(ReadJob(kTaskJob).has_value());
}

TEST_F(TaskStatementsRunTest, ANameOutsideTheTasksFolderIsRefused) {
  ASSERT_EQ(Run(Statement("Schedule Task",
                          {"..\\..\\qex_escaped", "", "FALSE", "FALSE", "FALSE", "", "", "FALSE",
                           "FALSE", "C:\\windows\\notepad.exe", "", "", "", ""})),
            0u);
  EXPECT_EQ(GetFileAttributesA("C:\\qex_escaped.job"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA("C:\\windows\\qex_escaped.job"), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(LogMentions(setup, "Schedule Task \"..\\..\\qex_escaped\": refused")) << Log();
}

constexpr char kMediaCenterStartMenu[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Media Center\\Extensibility\\Categories\\"
    "Start Menu\\{QEX-E2E-PLAYER}";
constexpr char kMediaCenterApplication[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Media Center\\Extensibility\\Applications\\"
    "{QEX-E2E-PLAYER}";

// A text value under HKEY_LOCAL_MACHINE as this process sees it (the setup's own view: the test
// program has the setup's bitness); "(missing)" without one.
std::string MachineText(const char* key, const char* name) {
  char data[512] = {};
  DWORD size = sizeof data;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, nullptr, data, &size) !=
      ERROR_SUCCESS) {
    return "(missing)";
  }
  return data;
}

bool MachineKeyExists(const char* key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

TEST_F(TaskStatementsRunTest, MediaCenterEntriesAreWrittenAndRemoved) {
  ASSERT_EQ(Run(Statement("Set Variable", {"APP", "Kestrova"}) +
                Statement("Create Media Center", {"C:\\Program Files\\$APP$\\player.exe", "", "",
                                                  "{QEX-E2E-PLAYER}", "$APP$ Player"})),
            0u)
      << Log();
  EXPECT_EQ(MachineText(kMediaCenterApplication, "Title"), "Kestrova Player");
  EXPECT_EQ(MachineText(kMediaCenterStartMenu, "AppId"), "{QEX-E2E-PLAYER}");
  EXPECT_EQ(MachineText(kMediaCenterStartMenu, "Title"), "Kestrova Player");
  EXPECT_EQ(MachineText(kMediaCenterStartMenu, "Run"), "C:\\Program Files\\Kestrova\\player.exe");
  EXPECT_EQ(MachineText(kMediaCenterStartMenu, "Context"), "(missing)");
  EXPECT_EQ(MachineText(kMediaCenterStartMenu, "ImageUrl"), "(missing)");
  DWORD stamp = 0;
  DWORD size = sizeof stamp;
  EXPECT_EQ(RegGetValueA(HKEY_LOCAL_MACHINE, kMediaCenterStartMenu, "TimeStamp", RRF_RT_REG_DWORD,
                         nullptr, &stamp, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(stamp, 141509460u);

  ASSERT_EQ(Run(Statement("Delete Media Center", {"{QEX-E2E-PLAYER}"})), 0u) << Log();
  EXPECT_FALSE(MachineKeyExists(kMediaCenterStartMenu));
  EXPECT_FALSE(MachineKeyExists(kMediaCenterApplication));
}

}  // namespace
}  // namespace qex::e2e
