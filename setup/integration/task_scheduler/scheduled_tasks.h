#pragma once

#include <optional>
#include <string>

#include "setup/context/run_context.h"
#include "setup/integration/task_scheduler/task_scheduler.h"

namespace qex {

// What "Schedule Task" asks for, its texts expanded.
struct ScheduleTaskRequest {
  std::string TaskName{};
  // Empty: this computer.
  std::string TargetComputer{};
  bool AtSystemStart = false;
  bool AtLogon = false;
  // A weekly (or daily) trigger at StartTime on the day Day names.
  bool UseTimeSchedule = false;
  std::string Day{};
  std::string StartTime{};
  bool OnlyWhenConnected = false;
  // "<interactive>|<only when logged on>".
  std::string LogonFlags{};
  std::string Program{};
  std::string WorkingFolder{};
  std::string Parameters{};
  std::string Account{};
  // Wiped once it is handed on (and however the call ends).
  std::string Password{};
};

// Trigger types and weekday bits of the scheduler.
inline constexpr uint32_t kTriggerOnce = 0;
inline constexpr uint32_t kTriggerDaily = 1;
inline constexpr uint32_t kTriggerWeekly = 2;
inline constexpr uint32_t kTriggerAtSystemStart = 6;
inline constexpr uint32_t kTriggerAtLogon = 7;

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
};

// A time read with the formats of locale 0x0409 (English, United States): "3:30 PM", "15:30",
// "3:30:15 pm"; nullopt when it is none.
std::optional<TimeOfDay> ReadEnglishUsTime(const std::string& text);

// Creates the task or changes it in place. Every failure of the scheduler ends the work; it goes
// to the debug log with the task and the reason, never to the script.
void ScheduleTask(RunContext& ctx, TTaskScheduler& scheduler, ScheduleTaskRequest& request);
// Deletes the task; failures go to the debug log.
void DeleteScheduledTask(DebugLog& log, TTaskScheduler& scheduler, const std::string& task_name,
                         const std::string& target_computer);

}  // namespace qex
