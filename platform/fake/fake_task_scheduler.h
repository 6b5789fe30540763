#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/task_scheduler.h"

namespace platform {

// An in-memory scheduler: job files by name (letter case ignored, as the file system does),
// each holding what a saved task holds. A task activated or made new is a copy that reaches
// its job file only when saved.
class FakeTaskScheduler : public TaskScheduler {
 public:
  struct Job {
    std::string name{};
    std::string application{};
    std::string parameters{};
    std::string working_directory{};
    uint32_t flags = 0;
    std::string account{};
    // nullopt: none given.
    std::optional<std::string> password{};
    std::vector<TaskTriggerRecord> triggers{};
  };

  FakeTaskScheduler();
  ~FakeTaskScheduler() override;

  bool StartScheduler() override { return running; }
  int32_t Connect(std::unique_ptr<TaskSchedulerConnection>& connection) override;

  // The job of a name, or null.
  Job* Find(const std::string& name);
  Job& Put(Job job);

  bool running = true;
  int32_t connect_error = 0;
  // This computer's name, and the computers that a connection can be pointed at besides it.
  std::string computer = "FAKEPC";
  std::set<std::string> reachable_computers;
  // Job files that exist but cannot be loaded.
  std::set<std::string> unreadable;
  // What SetAccountInformation answers.
  int32_t account_error = 0;
  int32_t save_error = 0;
  int32_t delete_error = 0;
  std::map<std::string, Job> jobs;
  // Every call the tasks and connections received, in order ("Activate Demo.job", "Save", ...).
  std::vector<std::string> calls;
};

}  // namespace platform
