#pragma once

#include <cstdint>
#include <string>

#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/native/native_actions.h"
#include "setup/native/native_prompts.h"
#include "setup/run/native_install.h"

namespace qex {

// The progress weight an action adds to the queue's total when it is queued (actions whose
// weight depends on their work give their own).
int64_t NativeSpoolWeight(const std::string& action);

// The native install engine on the main thread: queues actions or performs them on the native
// worker, replays the queue, uninstalls and rolls back.
class NativeEngine : public NativeInstall {
 public:
  // Sets the worker runtime's rollback hook to this engine's rollback.
  NativeEngine(RunContext& ctx, WorkerRuntime& workers, const NativeActionTable& table,
               NativePrompts& prompts);
  NativeEngine(const NativeEngine&) = delete;
  NativeEngine& operator=(const NativeEngine&) = delete;

  // Queues the action of statement `statement_number` (1-based) with `spool`, else performs it
  // now; `action` may also be "DELAYEDINSTALL", "UNINSTALL" or "ROLLBACK". The result and error
  // text are left in RunContext::Native. False only when the run was cancelled while
  // ABORTONERROR is set.
  bool NativeSpooler(const std::string& action, int statement_number, bool spool) override;
  // Replays the queued actions ("Apply Changes"); the queue is empty afterwards.
  bool RunDelayedNativeActions() override { return NativeSpooler("DELAYEDINSTALL", 0, false); }
  // Undoes what this run changed, under the native engine unless NATIVE_ROLLBACK is "FALSE".
  // Once undone, the changes are out of the logs, so a second call has nothing to do.
  void RollbackNative() override;

 private:
  std::string Describe(const std::string& action, int statement_number);

  RunContext& ctx_;
  WorkerRuntime& workers_;
  const NativeActionTable& table_;
  NativePrompts& prompts_;
};

}  // namespace qex
