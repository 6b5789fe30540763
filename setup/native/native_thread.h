#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/registry.h"
#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/native/native_actions.h"
#include "setup/native/native_prompts.h"

namespace qex {

// What the overwrite question shows of the two files, and whether the new one is newer.
struct NativeFileFacts {
  bool Newer = false;
  std::string OldVersion;
  std::string OldDate;
  std::string NewVersion;
  std::string NewDate;
};

// What one native worker run ends with.
struct NativeRunEnd {
  // 1 success, 0 failure, -1 exception; nullopt: an action performed at once succeeded and
  // leaves the engine's result as it was.
  std::optional<int32_t> Result;
  std::string ErrorText;
};

// The native engine's worker: performs an action, replays the queue, or undoes the change logs.
// It reaches the run through its worker control and asks its questions on the main thread.
class TNativeThread {
 public:
  TNativeThread(RunContext& ctx, WorkerControl& control, NativePrompts& prompts,
                const NativeActionTable& table);

  // An action name, "DELAYEDINSTALL", "UNINSTALL" or "ROLLBACK".
  std::string Mode;
  std::string Description;
  int StatementNumber = 0;
  // Replaying the queue; the current action switched redirection off; the action runs inside
  // another one and adds no progress.
  bool Delayed = false;
  bool Redirected = false;
  bool Nested = false;

  NativeRunEnd Execute();

  // Adds to NATIVE_PROGRESS and reports it (counting down during a rollback). False once the
  // run asked the worker to stop.
  bool AddProgress(const std::string& text, int64_t amount);
  // A failed step: true when the run must stop; `retry` says whether to try the step again.
  bool HandleError(const std::string& text, bool& retry, bool report);
  // A file to be replaced: true when the run must stop; `overwrite` says whether to replace it.
  // `facts` is asked only when the versions matter.
  bool HandleOverwrite(const std::string& new_file, const std::string& existing_file,
                       const std::function<NativeFileFacts()>& facts, bool& overwrite);
  // NATIVE_PROGRESS to NATIVE_PROGRESS_BACKUP and back (around a step tried again).
  void SaveProgress();
  void RestoreProgress();
  // The progress of a file copy: `transferred` bytes of it so far. False: cancel the copy.
  bool CopyProgress(int64_t transferred);
  // A new file copy begins: its progress counts from 0.
  void ResetCopyProgress() { last_copy_total_ = 0; }

  // The progress total now: the script's native weight, the queue's weight while it is replayed,
  // the logs' weight while they are undone.
  int64_t ProgressTotal = 0;

  // Sets the run's package platform for the action or entry at hand; nothing once the run gave
  // up on this worker.
  void SetPackagePlatform(const std::string& platform);

  // The change-log writers (native_log_writer.h) as the worker calls them: each runs under the
  // worker's token, so a worker the run gave up on records nothing (and gets false).
  bool LogUndo(std::string_view action, std::string_view target);
  bool LogRegistryReplace(platform::RootKey root, const std::string& key, const std::string& name,
                          const platform::RegistryValue& prior);
  bool LogFileReplace(const std::string& path);
  void DropLastLogEntry();

  RunContext& ctx() { return ctx_; }
  WorkerControl& control() { return control_; }
  const NativeActionTable& table() const { return table_; }

 private:
  // Runs the action named by Mode; false when it stopped.
  bool PerformAction();
  NativeRunEnd ReplayQueue();
  NativeAnswer Ask(NativeQuestion kind, const std::string& caption, const std::string& text);
  void SetLocked(const std::string& name, const std::string& value, const std::string& source);

  RunContext& ctx_;
  WorkerControl& control_;
  NativePrompts& prompts_;
  const NativeActionTable& table_;
  // Bytes of the current copy reported so far; the worker's own, never the run's.
  int64_t last_copy_total_ = 0;
};

}  // namespace qex
