/*
 * Implements connections, tasks and triggers over the scheduler's `jobs` map. Activate copies a
 * stored job into a task and NewWorkItem starts one with just a name; edits stay in that task
 * until Save puts them back through Put. Triggers refer to the task's own list, and tasks and
 * connections refer to the scheduler, so each must not outlive what it refers to. The calls that
 * are logged are logged before their error checks, so refused attempts show up too.
 */
#include "platform/fake/fake_task_scheduler.h"

#include <utility>

namespace platform {
namespace {

// Changes ASCII letters only, independent of locale: "Demo.job" becomes "DEMO.JOB". Lookups and
// stores must both use this key to find the same job.
std::string FakeJobKey(const std::string& name) {
  std::string key = name;
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

class FakeTrigger : public ScheduledTaskTrigger {
 public:
  // Holds the list and an index, not a pointer to the element, because CreateTrigger can
  // reallocate the list.
  FakeTrigger(std::vector<TaskTriggerRecord>& triggers, size_t index)
      : triggers_(triggers), index_(index) {}
  int32_t GetTrigger(TaskTriggerRecord& record) override {
    // Checked at each call because DeleteTrigger may have shortened the list since this object was
    // made.
    if (index_ >= triggers_.size()) return kTaskInvalidArgument;
    record = triggers_[index_];
    return kTaskOk;
  }
  int32_t SetTrigger(const TaskTriggerRecord& record) override {
    if (index_ >= triggers_.size()) return kTaskInvalidArgument;
    triggers_[index_] = record;
    return kTaskOk;
  }

 private:
  std::vector<TaskTriggerRecord>& triggers_;
  size_t index_;
};

class FakeTask : public ScheduledTask {
 public:
  FakeTask(FakeTaskScheduler& scheduler, FakeTaskScheduler::Job job)
      : scheduler_(scheduler), job_(std::move(job)) {}

  int32_t SetApplicationName(const std::string& name) override {
    job_.application = name;
    return kTaskOk;
  }
  int32_t SetParameters(const std::string& parameters) override {
    job_.parameters = parameters;
    return kTaskOk;
  }
  int32_t SetWorkingDirectory(const std::string& folder) override {
    job_.working_directory = folder;
    return kTaskOk;
  }
  int32_t GetFlags(uint32_t& flags) override {
    flags = job_.flags;
    return kTaskOk;
  }
  int32_t SetFlags(uint32_t flags) override {
    job_.flags = flags;
    return kTaskOk;
  }
  int32_t SetAccountInformation(const std::string& account, const std::string* password) override {
    scheduler_.calls.push_back("SetAccountInformation " + account);
    // Returning here leaves the account and password as they were.
    if (scheduler_.account_error != 0) return scheduler_.account_error;
    job_.account = account;
    // A null pointer means no password given, which stays distinct from an empty password.
    job_.password = password != nullptr ? std::optional<std::string>(*password) : std::nullopt;
    return kTaskOk;
  }
  int32_t GetTriggerCount(uint16_t& count) override {
    count = static_cast<uint16_t>(job_.triggers.size());
    return kTaskOk;
  }
  int32_t GetTrigger(uint16_t index, std::unique_ptr<ScheduledTaskTrigger>& trigger) override {
    if (index >= job_.triggers.size()) return kTaskInvalidArgument;
    trigger = std::make_unique<FakeTrigger>(job_.triggers, index);
    return kTaskOk;
  }
  int32_t CreateTrigger(uint16_t& index, std::unique_ptr<ScheduledTaskTrigger>& trigger) override {
    // Taken before the append, so it is the new element's position: with two triggers present, the
    // new one gets index 2.
    index = static_cast<uint16_t>(job_.triggers.size());
    job_.triggers.emplace_back();
    trigger = std::make_unique<FakeTrigger>(job_.triggers, index);
    return kTaskOk;
  }
  int32_t DeleteTrigger(uint16_t index) override {
    scheduler_.calls.push_back("DeleteTrigger " + std::to_string(index));
    if (index >= job_.triggers.size()) return kTaskInvalidArgument;
    // Later triggers move down by one, so deleting several by index works from the highest down.
    job_.triggers.erase(job_.triggers.begin() + index);
    return kTaskOk;
  }
  int32_t Save() override {
    scheduler_.calls.push_back("Save " + job_.name);
    if (scheduler_.save_error != 0) return scheduler_.save_error;
    // Put receives a copy, so the task stays usable, but further edits need another Save.
    scheduler_.Put(job_);
    return kTaskOk;
  }

 private:
  FakeTaskScheduler& scheduler_;
  FakeTaskScheduler::Job job_;
};

class FakeConnection : public TaskSchedulerConnection {
 public:
  explicit FakeConnection(FakeTaskScheduler& scheduler)
      : scheduler_(scheduler), target_("\\\\" + scheduler.computer) {}

  int32_t Enumerate(std::vector<std::string>& names) override {
    names.clear();
    // Gives the names as spelled in the jobs, ordered by their upper-case keys.
    for (const auto& [key, job] : scheduler_.jobs) names.push_back(job.name);
    return kTaskOk;
  }
  int32_t Activate(const std::string& name, std::unique_ptr<ScheduledTask>& task) override {
    scheduler_.calls.push_back("Activate " + name);
    const FakeTaskScheduler::Job* job = scheduler_.Find(name);
    if (job == nullptr) return kTaskFileNotFound;
    // Entries of `unreadable` must be in upper case to match, and the job must also exist in
    // `jobs`, or the earlier check answers first.
    if (scheduler_.unreadable.contains(FakeJobKey(name))) return kTaskAccessDenied;
    task = std::make_unique<FakeTask>(scheduler_, *job);
    return kTaskOk;
  }
  int32_t NewWorkItem(const std::string& name, std::unique_ptr<ScheduledTask>& task) override {
    scheduler_.calls.push_back("NewWorkItem " + name);
    if (scheduler_.Find(name) != nullptr) return kTaskFileExists;
    // The name is not reserved: until Save, Find does not see this job.
    task = std::make_unique<FakeTask>(scheduler_, FakeTaskScheduler::Job{.name = name});
    return kTaskOk;
  }
  int32_t Delete(const std::string& name) override {
    scheduler_.calls.push_back("Delete " + name);
    if (scheduler_.delete_error != 0) return scheduler_.delete_error;
    return scheduler_.jobs.erase(FakeJobKey(name)) != 0 ? kTaskOk : kTaskFileNotFound;
  }
  int32_t GetTargetComputer(std::string& computer) override {
    computer = target_;
    return kTaskOk;
  }
  int32_t SetTargetComputer(const std::string& computer) override {
    scheduler_.calls.push_back("SetTargetComputer " + computer);
    // Leading backslashes are optional, so "\\\\PC" and "PC" are the same; an empty name selects
    // this computer.
    const std::string bare = computer.starts_with("\\\\") ? computer.substr(2) : computer;
    if (bare.empty() || FakeJobKey(bare) == FakeJobKey(scheduler_.computer)) {
      target_ = "\\\\" + scheduler_.computer;
      return kTaskOk;
    }
    // Unlike this computer's own name, these are compared with letter case and without
    // backslashes. A failure keeps the previous target.
    if (!scheduler_.reachable_computers.contains(bare)) return static_cast<int32_t>(0x80070035);
    // Only the reported target changes; later calls still work on the same `jobs`.
    target_ = "\\\\" + bare;
    return kTaskOk;
  }

 private:
  FakeTaskScheduler& scheduler_;
  std::string target_;
};

}  // namespace

FakeTaskScheduler::FakeTaskScheduler() = default;
FakeTaskScheduler::~FakeTaskScheduler() = default;

int32_t FakeTaskScheduler::Connect(std::unique_ptr<TaskSchedulerConnection>& connection) {
  if (connect_error != 0) return connect_error;
  connection = std::make_unique<FakeConnection>(*this);
  return kTaskOk;
}

FakeTaskScheduler::Job* FakeTaskScheduler::Find(const std::string& name) {
  // The map keeps elements in place, so the returned pointer holds until that job is erased.
  auto it = jobs.find(FakeJobKey(name));
  return it == jobs.end() ? nullptr : &it->second;
}

FakeTaskScheduler::Job& FakeTaskScheduler::Put(Job job) {
  // The key is made first because the next line moves the job away. An existing job under that key
  // is replaced, including the spelling of its name.
  const std::string key = FakeJobKey(job.name);
  return jobs[key] = std::move(job);
}

}  // namespace platform
