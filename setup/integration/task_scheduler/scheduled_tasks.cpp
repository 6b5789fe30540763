/*
 * Creates, updates and deletes scheduled tasks on a chosen computer through a scheduler object the
 * caller supplies. Both statements refuse an unsuitable task name first, then connect, then do
 * their work; failures end in the debug log and do not reach the caller. Scheduling fills in the
 * task's fields, flags and one fresh trigger, hands over the account and saves last. Start times
 * are read by a small English (US) time parser that falls back to midnight.
 */
#include "setup/integration/task_scheduler/scheduled_tasks.h"

#include <array>
#include <cctype>
#include <exception>
#include <string_view>

#include "platform/secret_text.h"
#include "setup/integration/task_scheduler/job_names.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kScheduleTask[] = "Schedule Task";
constexpr char kDeleteScheduledTask[] = "Delete Scheduled Task";
constexpr char kMidnight[] = "12:00 AM";

// The weekdays in the order the day text is searched, with their bits.
struct WeekdayBit {
  std::string_view name;
  uint16_t bit;
};
constexpr std::array<WeekdayBit, 7> kWeekdayBits{{
    {"monday", 0x2},
    {"tuesday", 0x4},
    {"wednesday", 0x8},
    {"thursday", 0x10},
    {"friday", 0x20},
    {"saturday", 0x40},
    {"sunday", 0x1},
}};

void LogTaskFailure(DebugLog& log, const char* statement, const std::string& task,
                    const std::string& reason) {
  log.Write(std::string(statement) + " \"" + task + "\": " + reason);
}

// A reader of the time grammar: blanks, numbers, separators and the day-half markers.
class EnglishUsTimeReader {
 public:
  // Keeps only a view, so the text must outlive the reader.
  explicit EnglishUsTimeReader(std::string_view text) : text_(text) {}

  void Blanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  // Skips blanks before the character but not after it, so "10 :30" can be read and "10: 30"
  // cannot. On a mismatch the skipped blanks stay consumed.
  bool Char(char c) {
    Blanks();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  // The marker must be given in upper case, since only the text is converted. The position never
  // passes the end of the text, so the subtraction cannot wrap.
  bool Marker(std::string_view marker) {
    Blanks();
    if (text_.size() - at_ < marker.size()) return false;
    if (AsciiUpperCase(text_.substr(at_, marker.size())) != marker) return false;
    at_ += marker.size();
    return true;
  }
  // The base hour of "AM" (0) or "PM" (12), or -1.
  int DayHalf() {
    if (Marker("AM")) return 0;
    if (Marker("PM")) return 12;
    return -1;
  }
  // Reads at most four digits, which keeps the value at 9999 or less. A fifth digit stays unread
  // and makes the whole time fail later. Blanks are not skipped here.
  bool Number(int& value) {
    const size_t start = at_;
    value = 0;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) != 0 &&
           at_ - start < 4) {
      value = value * 10 + (text_[at_] - '0');
      ++at_;
    }
    return at_ > start;
  }
  bool AtEnd() const { return at_ >= text_.size(); }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

TimeOfDay StartTimeOf(const std::string& text) {
  if (const std::optional<TimeOfDay> time = ReadEnglishUsTime(text)) return *time;
  // Dereferencing is sound because the constant always parses: 12 with "AM" becomes hour 0.
  return *ReadEnglishUsTime(kMidnight);
}

// The weekday bit of the first weekday the text names, or 0.
uint16_t WeekdayBitOf(const std::string& day) {
  const std::string lower = AsciiLowerCase(day);
  // The table's order decides, not the text's: "Sunday and Monday" gives Monday's 0x2.
  for (const WeekdayBit& weekday : kWeekdayBits) {
    if (lower.find(weekday.name) != std::string::npos) return weekday.bit;
  }
  return 0;
}

// LogonFlags holds two parts around a "|". The first sets the interactive flag only when it is
// exactly "TRUE"; the second sets run-only-if-logged-on when it is true or missing. Plain "TRUE"
// without a bar therefore sets both.
TaskFlags FlagsOf(const ScheduleTaskRequest& request) {
  const size_t bar = request.LogonFlags.find('|');
  const std::string head = request.LogonFlags.substr(0, bar);
  const std::string tail = bar == std::string::npos ? "" : request.LogonFlags.substr(bar + 1);
  TaskFlags flags;
  if (tail.empty() || TextToBool(tail)) flags.insert(TaskFlag::kRunOnlyIfLoggedOn);
  if (head == "TRUE") flags.insert(TaskFlag::kInteractive);
  if (request.OnlyWhenConnected) flags.insert(TaskFlag::kRunIfConnectedToInternet);
  return flags;
}

// Replaces the task's triggers with a single one. Later choices override earlier ones: system
// start wins over logon, logon over the time schedule, and with none of them the type stays
// "once".
void SetTrigger(platform::Clock& clock, TTaskItem& task, const ScheduleTaskRequest& request) {
  task.Triggers().DeleteAll();
  TTrigger& trigger = task.Triggers().Add();
  trigger.SetTriggerType(kTriggerOnce);
  std::array<uint16_t, 4> type_data{};
  if (request.UseTimeSchedule) {
    trigger.SetTriggerType(kTriggerWeekly);
    const TimeOfDay start = StartTimeOf(request.StartTime);
    trigger.SetStartTime(start.hour, start.minute);
    type_data[0] = 1;
    type_data[1] = WeekdayBitOf(request.Day);
    // Without a recognised weekday the task runs daily; the 1 in the first element then serves as
    // the interval in days instead of weeks.
    if (type_data[1] == 0) trigger.SetTriggerType(kTriggerDaily);
  }
  if (request.AtLogon) trigger.SetTriggerType(kTriggerAtLogon);
  if (request.AtSystemStart) trigger.SetTriggerType(kTriggerAtSystemStart);
  const platform::LocalTime today = clock.LocalNow();
  trigger.SetStartDate(today.year, today.month, today.day);
  trigger.SetTypeData(type_data);
  trigger.Apply();
  task.Triggers().Apply();
}

// Starts and activates the scheduler and points it at the computer. False (logged) when that
// fails; the scheduler is then left inactive unless activating it failed.
bool Connect(DebugLog& log, TTaskScheduler& scheduler, const char* statement,
             const std::string& task, const std::string& computer) {
  try {
    if (!scheduler.StartScheduler()) {
      LogTaskFailure(log, statement, task, kSchedulerNotRunningText);
      return false;
    }
    scheduler.SetActive(true);
  } catch (const std::exception& error) {
    LogTaskFailure(log, statement, task, error.what());
    return false;
  }
  try {
    scheduler.SetTargetComputer(computer);
    const std::string target = scheduler.GetTargetComputer();
    // The name is read back from the scheduler and given the leading backslashes if it lacks them,
    // so "PC1" becomes "\\PC1".
    if (!target.starts_with("\\\\")) scheduler.SetTargetComputer("\\\\" + target);
  } catch (const std::exception& error) {
    scheduler.SetActive(false);
    LogTaskFailure(log, statement, task, "computer \"" + computer + "\": " + error.what());
    return false;
  }
  return true;
}

// True means the name was refused and the reason logged, so callers return at once, before the
// scheduler is started.
bool RefusedTaskName(DebugLog& log, const char* statement, const std::string& task) {
  const std::optional<std::string> fault = TaskNameFault(task);
  if (!fault) return false;
  LogTaskFailure(log, statement, task, "refused: " + *fault);
  return true;
}

}  // namespace

// Accepts the day-half marker before or after the time, or none for a 24-hour time. "2:05 PM" and
// "PM 2:05" both give 14:05. Seconds and milliseconds are checked for range but not returned.
std::optional<TimeOfDay> ReadEnglishUsTime(const std::string& text) {
  EnglishUsTimeReader reader(text);
  int base_hour = reader.DayHalf();
  reader.Blanks();
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  if (!reader.Number(hour)) return std::nullopt;
  if (reader.Char(':')) {
    if (!reader.Number(minute)) return std::nullopt;
    if (reader.Char(':')) {
      if (!reader.Number(second)) return std::nullopt;
      if (reader.Char('.') && !reader.Number(millisecond)) return std::nullopt;
    }
  }
  // A marker in front leaves a second one unread, so "AM 3 PM" fails at the end check.
  if (base_hour < 0) base_hour = reader.DayHalf();
  if (base_hour >= 0) {
    // With a marker the hour must be 1 to 12, and 12 counts as 0: "12:30 AM" gives 0:30 and "12:30
    // PM" gives 12:30.
    if (hour == 0 || hour > 12) return std::nullopt;
    if (hour == 12) hour = 0;
    hour += base_hour;
  }
  reader.Blanks();
  if (!reader.AtEnd() || hour > 23 || minute > 59 || second > 59 || millisecond > 999) {
    return std::nullopt;
  }
  return TimeOfDay{hour, minute};
}

void ScheduleTask(RunContext& ctx, TTaskScheduler& scheduler, ScheduleTaskRequest& request) {
  // Stands before the first return so that leaving early wipes the password too. This is why the
  // request is not const: the caller's copy is changed.
  const platform::WipedOnExit password_wiped(request.Password);
  const Wow64RedirectionOff redirection_off(ctx);
  if (RefusedTaskName(ctx.Log, kScheduleTask, request.TaskName)) return;
  if (!Connect(ctx.Log, scheduler, kScheduleTask, request.TaskName, request.TargetComputer)) return;
  TTaskItem* task = nullptr;
  try {
    // An existing task of that name is updated in place; a null result means it has to be added.
    task = scheduler.FindTask(request.TaskName);
    if (task == nullptr) {
      task = &scheduler.AddTask(request.TaskName);
    } else {
      task->Activate();
    }
    task->SetWorkingDirectory(request.WorkingFolder);
    task->SetParameters(request.Parameters);
    task->SetApplicationName(request.Program);
    task->SetFlags(FlagsOf(request));
    SetTrigger(*ctx.seams.clock, *task, request);
    task->SetAccountInformation(request.Account, request.Password);
    // The password is not needed once the account is set, so it is wiped before the save rather
    // than at the end.
    platform::WipeText(request.Password);
  } catch (const std::exception& error) {
    // The scheduler stays active: the next task statement activates it anew.
    LogTaskFailure(ctx.Log, kScheduleTask, request.TaskName, error.what());
    return;
  }
  // A failed save has its own handler so that control still reaches the deactivation below, unlike
  // a failure while filling in the task.
  try {
    task->Save();
  } catch (const std::exception& error) {
    LogTaskFailure(ctx.Log, kScheduleTask, request.TaskName,
                   std::string("not saved: ") + error.what());
  }
  scheduler.SetActive(false);
}

void DeleteScheduledTask(DebugLog& log, TTaskScheduler& scheduler, const std::string& task_name,
                         const std::string& target_computer) {
  if (RefusedTaskName(log, kDeleteScheduledTask, task_name)) return;
  if (!Connect(log, scheduler, kDeleteScheduledTask, task_name, target_computer)) return;
  try {
    scheduler.DeleteTask(task_name);
  } catch (const std::exception& error) {
    LogTaskFailure(log, kDeleteScheduledTask, task_name, error.what());
  }
  // Reached whether or not the deletion worked, so the scheduler is left inactive in both cases.
  scheduler.SetActive(false);
}

}  // namespace qex
