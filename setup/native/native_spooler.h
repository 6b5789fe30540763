#pragma once

#include <string>

#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/native/native_actions.h"
#include "setup/native/native_prompts.h"
#include "setup/run/native_install.h"
#include "setup/script/statement_catalogue.h"

namespace qex {

// The native install engine on the main thread: queues actions or performs them on the native
// worker, replays the queue, uninstalls and rolls back.
class NativeEngine : public NativeInstall {
 public:
  // Sets the worker runtime's rollback hook to this engine's rollback. A queued action adds
  // the spool weight its statement declares in `statements` to the queue's total, unless the
  // action weighs its own work.
  NativeEngine(RunContext& ctx, WorkerRuntime& workers, const NativeActionTable& table,
               NativePrompts& prompts, const StatementCatalogue& statements);
  NativeEngine(const NativeEngine&) = delete;
  NativeEngine& operator=(const NativeEngine&) = delete;

  // Queues the action of statement `statement_number` (1-based) with `spool`, else performs it
  // now; `action` may also be "DELAYEDINSTALL", "UNINSTALL" or "ROLLBACK". The result and error
  // text are left in RunContext::Native. False only when the run was cancelled while
  // ABORTONERROR is set.
  bool NativeSpooler(const std::string& action, int statement_number, bool spool) override;
  // Replays the queued actions; the queue is empty afterwards.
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
  const StatementCatalogue& statements_;
};

}  // namespace qex
