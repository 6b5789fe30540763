#pragma once

#include "setup/context/run_context.h"
#include "setup/integration/taskbar/taskbar_state.h"

namespace qex {

// Pauses the taskbar progress while the user answers something, and resumes it whatever happens
// meanwhile.
class ProgressPause {
 public:
  explicit ProgressPause(RunContext& ctx) : ctx_(ctx) {
    SetProgressPause(ctx_, true, false, false);
  }
  ProgressPause(const ProgressPause&) = delete;
  ProgressPause& operator=(const ProgressPause&) = delete;
  ~ProgressPause() { SetProgressPause(ctx_, false, false, false); }

 private:
  RunContext& ctx_;
};

}  // namespace qex
