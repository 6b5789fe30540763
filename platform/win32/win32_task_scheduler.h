#pragma once

#include <memory>

#include "platform/task_scheduler.h"

namespace platform {

class ComScope;

// Task Scheduler 1.0 through mstask's COM classes. COM is initialized on the calling thread at
// the first connection and stays so while this object lives.
class Win32TaskScheduler : public TaskScheduler {
 public:
  Win32TaskScheduler();
  ~Win32TaskScheduler() override;

  bool StartScheduler() override;
  int32_t Connect(std::unique_ptr<TaskSchedulerConnection>& connection) override;

 private:
  std::unique_ptr<ComScope> com_;
};

}  // namespace platform
