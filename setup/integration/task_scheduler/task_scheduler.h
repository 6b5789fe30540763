#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "platform/system_info.h"
#include "platform/task_scheduler.h"

namespace qex {

// The scheduler is not running or not active, or a task cannot be activated.
class ESchedulerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A task that exists already, or an operation on a task that is not activated.
class ETaskError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class ETriggerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A scheduler call answered a failure code.
class EOleSysError : public std::runtime_error {
 public:
  explicit EOleSysError(int32_t code);
  int32_t ErrorCode;
};

inline constexpr char kSchedulerNotRunningText[] = "Task Scheduler service is not running.";

// The task flags, each standing for one TASK_FLAG bit (TaskFlagBit).
enum class TaskFlag {
  kInteractive,
  kDeleteWhenDone,
  kDisabled,
  kHidden,
  kRunOnlyIfLoggedOn,
  kStartOnlyIfIdle,
  kSystemRequired,
  kKillOnIdleEnd,
  kRestartOnIdleResume,
  kDontStartIfOnBatteries,
  kKillIfGoingOnBatteries,
  kRunIfConnectedToInternet,
};
using TaskFlags = std::set<TaskFlag>;

uint32_t TaskFlagBit(TaskFlag flag);
uint32_t TaskFlagBits(const TaskFlags& flags);
// Bits that stand for no flag of the set are dropped.
TaskFlags TaskFlagsOf(uint32_t bits);

// What AddTask does with a name whose task exists.
enum class TTaskDuplicate { tdError, tdActivateFirst };

class TTaskItem;
class TTaskScheduler;

// One trigger of a task: its interface and its record, which the setters change and Apply
// hands to the scheduler.
class TTrigger {
 public:
  TTrigger(std::unique_ptr<platform::ScheduledTaskTrigger> trigger,
           const platform::TaskTriggerRecord& record);

  void SetStartDate(int year, int month, int day);
  void SetStartTime(int hour, int minute);
  void SetTriggerType(uint32_t type);
  void SetTypeData(const std::array<uint16_t, 4>& data);
  void Apply();
  const platform::TaskTriggerRecord& Record() const { return record_; }

 private:
  std::unique_ptr<platform::ScheduledTaskTrigger> trigger_;
  platform::TaskTriggerRecord record_;
};

// The triggers of an activated task.
class TTriggers {
 public:
  explicit TTriggers(TTaskItem& owner) : owner_(owner) {}

  TTrigger& Add();
  void DeleteAll();
  TTrigger& Items(int index);
  int Count() const { return static_cast<int>(items_.size()); }
  void Load();
  void Apply();
  // Forgets the triggers without touching the task.
  void Clear() { items_.clear(); }

 private:
  TTaskItem& owner_;
  std::vector<std::unique_ptr<TTrigger>> items_;
};

// A task of the scheduler's list, known by its job file name. Every operation but Activate
// needs the task activated (ETaskError otherwise).
class TTaskItem {
 public:
  TTaskItem(TTaskScheduler& scheduler, std::string file_name,
            std::unique_ptr<platform::ScheduledTask> task);
  ~TTaskItem();

  void Activate();
  bool Activated() const { return task_ != nullptr; }
  // The file name without ".job".
  std::string Name() const;
  const std::string& FileName() const { return file_name_; }
  TaskFlags Flags();
  void SetFlags(const TaskFlags& flags);
  void SetApplicationName(const std::string& name);
  void SetParameters(const std::string& parameters);
  void SetWorkingDirectory(const std::string& folder);
  // Only on the NT family; an empty password is passed as none.
  void SetAccountInformation(const std::string& account, const std::string& password);
  void Save();
  TTriggers& Triggers() { return triggers_; }

  // The task's interface; ETaskError when it is not activated.
  platform::ScheduledTask& Task();

 private:
  TTaskScheduler& scheduler_;
  std::string file_name_;
  std::unique_ptr<platform::ScheduledTask> task_;
  // After task_: triggers go before their task.
  TTriggers triggers_{*this};
};

// The task list of the system's scheduler, kept sorted by job file name (letter case ignored).
class TTaskScheduler {
 public:
  TTaskScheduler(platform::TaskScheduler& system, platform::Locale& locale,
                 platform::SystemInfo& system_info);
  ~TTaskScheduler();
  TTaskScheduler(const TTaskScheduler&) = delete;
  TTaskScheduler& operator=(const TTaskScheduler&) = delete;

  bool Active() const { return connection_ != nullptr; }
  // True: Activate (connects anew); false: Deactivate (keeps the list).
  void SetActive(bool active);
  bool StartScheduler();
  void Refresh();
  void LoadTask(const std::string& name);
  // The listed task, else the task on disk (listed now, not activated); null when there is none.
  TTaskItem* FindTask(const std::string& name);
  // A new task, or by Duplicate the task of that name.
  TTaskItem& AddTask(const std::string& name);
  void DeleteTask(const std::string& name);
  std::string GetTargetComputer();
  void SetTargetComputer(const std::string& name);
  const std::vector<std::unique_ptr<TTaskItem>>& Tasks() const { return items_; }

  bool AutoRefresh = false;
  TTaskDuplicate Duplicate = TTaskDuplicate::tdError;
  // Decides whether a task that Refresh loads joins the list.
  std::function<void(TTaskScheduler& sender, TTaskItem& task, bool& can_add)> OnBeforeTaskAdded;

  // The connection; ESchedulerError when not active.
  platform::TaskSchedulerConnection& Connection();
  bool WindowsNT() const;
  // WideCompareTextProc and WideCompareStrProc.
  int WideCompareText(const std::string& a, const std::string& b) const;
  int WideCompareStr(const std::string& a, const std::string& b) const;

 private:
  // The list position of a job file name, and whether it is listed there.
  std::pair<size_t, bool> Search(const std::string& file_name) const;

  platform::TaskScheduler& system_;
  platform::Locale& locale_;
  platform::SystemInfo& system_info_;
  std::unique_ptr<platform::TaskSchedulerConnection> connection_;
  std::vector<std::unique_ptr<TTaskItem>> items_;
};

// Raises the OLE error of a failure code.
void OleCheck(int32_t result);

}  // namespace qex
