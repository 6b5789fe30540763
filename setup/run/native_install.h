#pragma once

#include <string>

namespace qex {

// What the install statements and "Apply Changes" ask of the native install engine.
class NativeInstall {
 public:
  virtual ~NativeInstall() = default;

  // Queues the action of statement `statement_number` (1-based) with `spool`, else performs it
  // now; `action` may also be "DELAYEDINSTALL", "UNINSTALL", "ROLLBACK", "PIN" or "UNPIN". The
  // result and error text are left in RunContext::Native. False only when the run was cancelled
  // while ABORTONERROR is set.
  virtual bool NativeSpooler(const std::string& action, int statement_number, bool spool) = 0;
  // Replays the queued actions; the queue is empty afterwards.
  virtual bool RunDelayedNativeActions() = 0;
  // Undoes what this run changed, unless NATIVE_ROLLBACK is "FALSE".
  virtual void RollbackNative() = 0;
};

}  // namespace qex
