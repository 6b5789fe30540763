/*
 * Wraps the system's task scheduler in a sorted list of tasks whose settings and triggers can be
 * changed. SetActive opens the connection that the list operations need; FindTask or AddTask then
 * yields an item, whose setters write to the activated task. Trigger setters change only a local
 * record, so the order is setters, Apply, then Save on the item. OleCheck turns failure codes into
 * exceptions, but a failed activation while looking a task up counts as "no such task".
 */
#include "setup/integration/task_scheduler/task_scheduler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "setup/integration/task_scheduler/job_names.h"

namespace qex {
namespace {

struct TaskFlagEntry {
  TaskFlag flag;
  uint32_t bit;
};

// The set's elements in their order, each with its TASK_FLAG bit.
constexpr std::array<TaskFlagEntry, 12> kTaskFlagBits{{
    {TaskFlag::kInteractive, 0x1},
    {TaskFlag::kDeleteWhenDone, 0x2},
    {TaskFlag::kDisabled, 0x4},
    {TaskFlag::kHidden, 0x200},
    {TaskFlag::kRunOnlyIfLoggedOn, 0x2000},
    {TaskFlag::kStartOnlyIfIdle, 0x10},
    {TaskFlag::kSystemRequired, 0x1000},
    {TaskFlag::kKillOnIdleEnd, 0x20},
    {TaskFlag::kRestartOnIdleResume, 0x800},
    {TaskFlag::kDontStartIfOnBatteries, 0x40},
    {TaskFlag::kKillIfGoingOnBatteries, 0x80},
    {TaskFlag::kRunIfConnectedToInternet, 0x400},
}};

// The cast to unsigned prints a negative code as its eight hex digits: -2147024891 gives "OLE
// error 80070005". That text is 18 characters, so it fits the buffer.
std::string OleErrorText(int32_t code) {
  char text[32];
  std::snprintf(text, sizeof text, "OLE error %08X", static_cast<unsigned>(code));
  return text;
}

std::string QuotedTaskText(const char* before, const std::string& name, const char* after) {
  return std::string(before) + "\"" + name + "\"" + after;
}

}  // namespace

EOleSysError::EOleSysError(int32_t code)
    : std::runtime_error(OleErrorText(code)), ErrorCode(code) {}

// Only negative codes are failures; a positive code such as 1 passes as success.
void OleCheck(int32_t result) {
  if (result < 0) throw EOleSysError(result);
}

// Looks the bit up by position, so the table must keep the enum's order: kHidden has value 3 and
// entry 3 holds 0x200. A flag added to the enum needs its entry at the same place.
uint32_t TaskFlagBit(TaskFlag flag) { return kTaskFlagBits[static_cast<size_t>(flag)].bit; }

uint32_t TaskFlagBits(const TaskFlags& flags) {
  uint32_t bits = 0;
  for (const TaskFlag flag : flags) bits |= TaskFlagBit(flag);
  return bits;
}

// 0x2041 gives kInteractive, kDontStartIfOnBatteries and kRunOnlyIfLoggedOn. Since unknown bits
// are dropped, reading the flags and writing them back clears such bits in the task.
TaskFlags TaskFlagsOf(uint32_t bits) {
  TaskFlags flags;
  for (const TaskFlagEntry& entry : kTaskFlagBits) {
    if ((bits & entry.bit) != 0) flags.insert(entry.flag);
  }
  return flags;
}

// --- TTrigger ---

TTrigger::TTrigger(std::unique_ptr<platform::ScheduledTaskTrigger> trigger,
                   const platform::TaskTriggerRecord& record)
    : trigger_(std::move(trigger)), record_(record) {}

void TTrigger::SetStartDate(int year, int month, int day) {
  record_.begin_year = static_cast<uint16_t>(year);
  record_.begin_month = static_cast<uint16_t>(month);
  record_.begin_day = static_cast<uint16_t>(day);
}

void TTrigger::SetStartTime(int hour, int minute) {
  record_.start_hour = static_cast<uint16_t>(hour);
  record_.start_minute = static_cast<uint16_t>(minute);
}

void TTrigger::SetTriggerType(uint32_t type) { record_.trigger_type = type; }

// The trigger type decides what the four words mean: for a weekly trigger {1, 0x2, 0, 0} is every
// week on Monday.
void TTrigger::SetTypeData(const std::array<uint16_t, 4>& data) { record_.type_data = data; }

void TTrigger::Apply() { OleCheck(trigger_->SetTrigger(record_)); }

// --- TTriggers ---

TTrigger& TTriggers::Add() {
  uint16_t index = 0;
  std::unique_ptr<platform::ScheduledTaskTrigger> trigger;
  OleCheck(owner_.Task().CreateTrigger(index, trigger));
  // The record starts from its defaults and is not read back from the new trigger, so the caller
  // sets what it needs before Apply.
  items_.push_back(std::make_unique<TTrigger>(std::move(trigger), platform::TaskTriggerRecord{}));
  return *items_.back();
}

void TTriggers::DeleteAll() {
  platform::ScheduledTask& task = owner_.Task();
  // Goes from the last index down because a deletion moves later triggers forward: of two
  // triggers, 1 goes first, then 0. The count is that of the loaded list, so an existing task's
  // triggers must be loaded first.
  for (int index = Count() - 1; index >= 0; --index) {
    OleCheck(task.DeleteTrigger(static_cast<uint16_t>(index)));
  }
  items_.clear();
}

TTrigger& TTriggers::Items(int index) {
  if (index < 0 || index >= Count()) {
    throw ETriggerError("Trigger index out of bounds (" + std::to_string(index) + ")");
  }
  return *items_[static_cast<size_t>(index)];
}

// Discards the records held so far, along with changes not yet applied, and reads them again from
// the task.
void TTriggers::Load() {
  items_.clear();
  platform::ScheduledTask& task = owner_.Task();
  uint16_t count = 0;
  OleCheck(task.GetTriggerCount(count));
  for (uint16_t index = 0; index < count; ++index) {
    std::unique_ptr<platform::ScheduledTaskTrigger> trigger;
    OleCheck(task.GetTrigger(index, trigger));
    platform::TaskTriggerRecord record;
    OleCheck(trigger->GetTrigger(record));
    items_.push_back(std::make_unique<TTrigger>(std::move(trigger), record));
  }
}

void TTriggers::Apply() {
  for (const std::unique_ptr<TTrigger>& trigger : items_) trigger->Apply();
}

// --- TTaskItem ---

TTaskItem::TTaskItem(TTaskScheduler& scheduler, std::string file_name,
                     std::unique_ptr<platform::ScheduledTask> task)
    : scheduler_(scheduler), file_name_(std::move(file_name)), task_(std::move(task)) {}

TTaskItem::~TTaskItem() = default;

void TTaskItem::Activate() {
  if (!scheduler_.Active()) throw ESchedulerError(kSchedulerNotRunningText);
  // Activated into a local first, so a failure leaves the item's present task and triggers as they
  // were.
  std::unique_ptr<platform::ScheduledTask> task;
  if (scheduler_.Connection().Activate(file_name_, task) < 0) {
    throw ESchedulerError(QuotedTaskText("Could not activate ", Name(), " task."));
  }
  // The old triggers must go before the task they came from is replaced, and Load must follow
  // because it reads through the new task.
  triggers_.Clear();
  task_ = std::move(task);
  triggers_.Load();
}

std::string TTaskItem::Name() const { return RemoveJobExtension(file_name_); }

platform::ScheduledTask& TTaskItem::Task() {
  if (!task_) throw ETaskError(QuotedTaskText("Task ", Name(), " is not activated."));
  return *task_;
}

TaskFlags TTaskItem::Flags() {
  uint32_t bits = 0;
  OleCheck(Task().GetFlags(bits));
  return TaskFlagsOf(bits);
}

// Replaces the whole flag word; a caller that wants to keep a flag has to include it in the set.
void TTaskItem::SetFlags(const TaskFlags& flags) { OleCheck(Task().SetFlags(TaskFlagBits(flags))); }

void TTaskItem::SetApplicationName(const std::string& name) {
  OleCheck(Task().SetApplicationName(name));
}

void TTaskItem::SetParameters(const std::string& parameters) {
  OleCheck(Task().SetParameters(parameters));
}

void TTaskItem::SetWorkingDirectory(const std::string& folder) {
  OleCheck(Task().SetWorkingDirectory(folder));
}

void TTaskItem::SetAccountInformation(const std::string& account, const std::string& password) {
  // Fetched before the platform check, so a task that is not activated raises ETaskError on either
  // Windows family.
  platform::ScheduledTask& task = Task();
  if (!scheduler_.WindowsNT()) return;
  OleCheck(task.SetAccountInformation(account, password.empty() ? nullptr : &password));
}

void TTaskItem::Save() { OleCheck(Task().Save()); }

// --- TTaskScheduler ---

TTaskScheduler::TTaskScheduler(platform::TaskScheduler& system, platform::Locale& locale,
                               platform::SystemInfo& system_info)
    : system_(system), locale_(locale), system_info_(system_info) {}

TTaskScheduler::~TTaskScheduler() = default;

void TTaskScheduler::SetActive(bool active) {
  if (!active) {
    connection_.reset();
    return;
  }
  // The old connection goes first, so if starting or connecting fails the scheduler is left
  // inactive rather than on the earlier connection.
  connection_.reset();
  if (!StartScheduler()) throw ESchedulerError(kSchedulerNotRunningText);
  std::unique_ptr<platform::TaskSchedulerConnection> connection;
  OleCheck(system_.Connect(connection));
  connection_ = std::move(connection);
}

bool TTaskScheduler::StartScheduler() { return system_.StartScheduler(); }

platform::TaskSchedulerConnection& TTaskScheduler::Connection() {
  if (!connection_) throw ESchedulerError(kSchedulerNotRunningText);
  return *connection_;
}

bool TTaskScheduler::WindowsNT() const { return system_info_.IsWindowsNT(); }

int TTaskScheduler::WideCompareText(const std::string& a, const std::string& b) const {
  return locale_.CompareText(a, b, true);
}

int TTaskScheduler::WideCompareStr(const std::string& a, const std::string& b) const {
  return locale_.CompareText(a, b, false);
}

// Binary search that needs the list sorted by the same comparison. When the name is missing, the
// position is where it belongs: for "b.job" in {"a.job", "c.job"} the range shrinks to 1 and the
// result is {1, false}. FindTask and AddTask insert there to keep the order.
std::pair<size_t, bool> TTaskScheduler::Search(const std::string& file_name) const {
  size_t low = 0;
  size_t high = items_.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const int order = WideCompareText(items_[middle]->FileName(), file_name);
    if (order == 0) return {middle, true};
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return {low, false};
}

void TTaskScheduler::Refresh() {
  // Destroys the items, so pointers and references from earlier FindTask or AddTask calls become
  // invalid; with AutoRefresh set, each of those calls does this.
  items_.clear();
  std::vector<std::string> names;
  OleCheck(Connection().Enumerate(names));
  for (const std::string& name : names) LoadTask(name);
  std::stable_sort(
      items_.begin(), items_.end(),
      [this](const std::unique_ptr<TTaskItem>& a, const std::unique_ptr<TTaskItem>& b) {
        return WideCompareText(a->FileName(), b->FileName()) < 0;
      });
}

void TTaskScheduler::LoadTask(const std::string& name) {
  const std::string file_name = AddJobExtension(name);
  std::unique_ptr<platform::ScheduledTask> task;
  // A task that cannot be opened is skipped without an error, so one bad job does not stop
  // Refresh.
  if (Connection().Activate(file_name, task) < 0) return;
  auto item = std::make_unique<TTaskItem>(*this, file_name, std::move(task));
  bool can_add = true;
  if (OnBeforeTaskAdded) OnBeforeTaskAdded(*this, *item, can_add);
  // Appended without regard to order; Refresh sorts once after the last task, and Search relies on
  // that.
  if (can_add) items_.push_back(std::move(item));
}

TTaskItem* TTaskScheduler::FindTask(const std::string& name) {
  if (AutoRefresh) Refresh();
  const std::string file_name = AddJobExtension(name);
  const auto [position, listed] = Search(file_name);
  if (listed) return items_[position].get();
  std::unique_ptr<platform::ScheduledTask> task;
  // Only a probe for existence: the opened task is dropped and the item is listed without one, so
  // the caller must call Activate before using it.
  if (Connection().Activate(file_name, task) < 0) return nullptr;
  auto inserted = items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position),
                                std::make_unique<TTaskItem>(*this, file_name, nullptr));
  return inserted->get();
}

TTaskItem& TTaskScheduler::AddTask(const std::string& name) {
  if (AutoRefresh) Refresh();
  const std::string file_name = AddJobExtension(name);
  const auto [position, listed] = Search(file_name);
  const ETaskError exists(QuotedTaskText("Task with the name ", name, " already exists."));
  if (listed) {
    if (Duplicate == TTaskDuplicate::tdError) throw exists;
    return *items_[position];
  }
  std::unique_ptr<platform::ScheduledTask> task;
  // The probe also supplies the task handed to the item when Duplicate allows an existing one.
  const bool on_disk = Connection().Activate(file_name, task) >= 0;
  if (on_disk && Duplicate == TTaskDuplicate::tdError) throw exists;
  if (!on_disk) OleCheck(Connection().NewWorkItem(file_name, task));
  // A task taken from disk comes with an empty trigger list until Load or Activate fills it.
  auto inserted = items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position),
                                std::make_unique<TTaskItem>(*this, file_name, std::move(task)));
  TTaskItem& item = **inserted;
  // Only a new task gets the battery flags (0x40 | 0x80); an existing one keeps its own.
  if (!on_disk) {
    item.SetFlags({TaskFlag::kDontStartIfOnBatteries, TaskFlag::kKillIfGoingOnBatteries});
  }
  return item;
}

void TTaskScheduler::DeleteTask(const std::string& name) {
  const std::string file_name = AddJobExtension(name);
  const auto [position, listed] = Search(file_name);
  // The item releases its task before the job is deleted. It leaves the list even if the deletion
  // then fails, and a missing job raises the scheduler's error.
  if (listed) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
  OleCheck(Connection().Delete(file_name));
}

std::string TTaskScheduler::GetTargetComputer() {
  // Without a connection the answer is an empty name, whereas SetTargetComputer raises
  // ESchedulerError.
  if (!connection_) return std::string();
  std::string computer;
  OleCheck(connection_->GetTargetComputer(computer));
  return computer;
}

void TTaskScheduler::SetTargetComputer(const std::string& name) {
  OleCheck(Connection().SetTargetComputer(name));
}

}  // namespace qex
