#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The system's Task Scheduler 1.0 (mstask: ITaskScheduler, ITask, ITaskTrigger, IEnumWorkItems,
// IPersistFile). Texts are ANSI here; the implementation hands them to the system as wide texts.
// Every call that can fail answers the system's HRESULT: 0 (or another non-negative value) when
// it worked, negative on failure.

// HRESULTs the engine tells apart.
inline constexpr int32_t kTaskOk = 0;
inline constexpr int32_t kTaskFileNotFound = static_cast<int32_t>(0x80070002);
inline constexpr int32_t kTaskFileExists = static_cast<int32_t>(0x80070050);
inline constexpr int32_t kTaskAccessDenied = static_cast<int32_t>(0x80070005);
inline constexpr int32_t kTaskInvalidArgument = static_cast<int32_t>(0x80070057);

// The TASK_TRIGGER record (48 bytes with its size field, which the implementation sets).
struct TaskTriggerRecord {
  uint16_t begin_year = 0;
  uint16_t begin_month = 0;
  uint16_t begin_day = 0;
  uint16_t end_year = 0;
  uint16_t end_month = 0;
  uint16_t end_day = 0;
  uint16_t start_hour = 0;
  uint16_t start_minute = 0;
  uint32_t minutes_duration = 0;
  uint32_t minutes_interval = 0;
  uint32_t flags = 0;
  // TASK_TRIGGER_TYPE: 0 once, 1 daily, 2 weekly, 3 monthly by date, 4 monthly by day of week,
  // 5 on idle, 6 at system start, 7 at logon.
  uint32_t trigger_type = 0;
  // The 8-byte union of the trigger type as four words: daily {days interval}; weekly {weeks
  // interval, weekday bits}; monthly by date {day bits low, day bits high, month bits}; monthly
  // by day of week {week, weekday bits, month bits}.
  std::array<uint16_t, 4> type_data{};
  uint16_t random_minutes_interval = 0;

  bool operator==(const TaskTriggerRecord&) const = default;
};

// One trigger of a task (ITaskTrigger).
class ScheduledTaskTrigger {
 public:
  virtual ~ScheduledTaskTrigger() = default;
  virtual int32_t GetTrigger(TaskTriggerRecord& record) = 0;
  virtual int32_t SetTrigger(const TaskTriggerRecord& record) = 0;
};

// One task (ITask with its IPersistFile), as loaded from or made for its job file.
class ScheduledTask {
 public:
  virtual ~ScheduledTask() = default;
  virtual int32_t SetApplicationName(const std::string& name) = 0;
  virtual int32_t SetParameters(const std::string& parameters) = 0;
  virtual int32_t SetWorkingDirectory(const std::string& folder) = 0;
  // TASK_FLAG_... bits.
  virtual int32_t GetFlags(uint32_t& flags) = 0;
  virtual int32_t SetFlags(uint32_t flags) = 0;
  // `password` null: none (the system asks for none, as for the system account).
  virtual int32_t SetAccountInformation(const std::string& account,
                                        const std::string* password) = 0;
  virtual int32_t GetTriggerCount(uint16_t& count) = 0;
  virtual int32_t GetTrigger(uint16_t index, std::unique_ptr<ScheduledTaskTrigger>& trigger) = 0;
  virtual int32_t CreateTrigger(uint16_t& index,
                                std::unique_ptr<ScheduledTaskTrigger>& trigger) = 0;
  virtual int32_t DeleteTrigger(uint16_t index) = 0;
  // IPersistFile::Save to the task's own job file.
  virtual int32_t Save() = 0;
};

// A connection to the scheduler of one computer (ITaskScheduler). Names are job file names
// ("<task>.job") in the scheduler's tasks folder.
class TaskSchedulerConnection {
 public:
  virtual ~TaskSchedulerConnection() = default;
  // The work items' names (IEnumWorkItems::Next, one at a time).
  virtual int32_t Enumerate(std::vector<std::string>& names) = 0;
  virtual int32_t Activate(const std::string& name, std::unique_ptr<ScheduledTask>& task) = 0;
  virtual int32_t NewWorkItem(const std::string& name, std::unique_ptr<ScheduledTask>& task) = 0;
  virtual int32_t Delete(const std::string& name) = 0;
  // "\\<computer>".
  virtual int32_t GetTargetComputer(std::string& computer) = 0;
  // Empty: this computer.
  virtual int32_t SetTargetComputer(const std::string& computer) = 0;
};

class TaskScheduler {
 public:
  virtual ~TaskScheduler() = default;
  // The scheduler runs, or was started now: on the NT family the service "Schedule", on
  // Windows 9x the System Agent (mstask.exe).
  virtual bool StartScheduler() = 0;
  // CoCreateInstance of the scheduler (in-process).
  virtual int32_t Connect(std::unique_ptr<TaskSchedulerConnection>& connection) = 0;
};

}  // namespace platform
