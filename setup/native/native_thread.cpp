/*
 * Carries out one native run on the worker: a single action, a replay of the queue, or the undoing
 * of the change logs, with exceptions turned into result -1 and a general error text. The code it
 * runs gets this object and calls back into it for progress, log entries and decisions on errors
 * and overwriting. Variables, platform and change logs are written through WriteToRun, and
 * questions go to the main thread through Synchronize, so a worker the run gave up on no longer
 * affects them. An answer meant for all later cases is stored in a script variable, which the
 * policy reads at the next step.
 */
#include "setup/native/native_thread.h"

#include <exception>
#include <optional>

#include "setup/actions/workers/progress_delegate.h"
#include "setup/debug_log/debug_log.h"
#include "setup/native/native_log_files.h"
#include "setup/native/native_log_writer.h"
#include "setup/native/native_settings.h"
#include "setup/native/native_undo.h"
#include "setup/text/exceptions.h"
#include "setup/text/number_text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kErrorSource[] = "Native Error Processor";
constexpr char kOverwriteSource[] = "Native Overwrite Processor";

// An answer holds two facts, yes or no and once or for all; this and IsYes take them apart, and
// kYesToAll is true for both.
bool IsToAll(NativeAnswer answer) {
  return answer == NativeAnswer::kNoToAll || answer == NativeAnswer::kYesToAll;
}

bool IsYes(NativeAnswer answer) {
  return answer == NativeAnswer::kYes || answer == NativeAnswer::kYesToAll;
}

}  // namespace

TNativeThread::TNativeThread(RunContext& ctx, WorkerControl& control, NativePrompts& prompts,
                             const NativeActionTable& table)
    : ProgressTotal(ctx.Script.NativeWeight),
      ctx_(ctx),
      control_(control),
      prompts_(prompts),
      table_(table) {}

NativeRunEnd TNativeThread::Execute() {
  // Declared first, so it is released last on each way out, after the action, replay or undo has
  // ended.
  const HeldNativeLogFiles held_logs(ctx_);
  NativeRunEnd end;
  const std::string general_failure = ctx_.Messages.Text(Msg::kGeneralSetupFailure);
  if (Mode == "UNINSTALL" || Mode == "ROLLBACK") {
    ctx_.Log.Write("      <NATIVE " + Mode + ">");
    try {
      end = UndoNativeChanges(*this, Mode == "UNINSTALL");
      ctx_.Log.Write("      </NATIVE " + Mode + ">");
    } catch (const std::exception& error) {
      ctx_.Log.Write(std::string("Native engine: ") + error.what());
      end.Result = -1;
      end.ErrorText = general_failure;
    }
    // A rollback is done as far as it went; the run goes on with its own outcome.
    if (Mode == "ROLLBACK") end.Result = 1;
    return end;
  }
  if (Mode == "DELAYEDINSTALL") return ReplayQueue();
  ctx_.Log.Write("      <NATIVE INSTALL>");
  try {
    if (!PerformAction()) end.Result = 0;
    ctx_.Log.Write("      </NATIVE INSTALL>");
  } catch (const std::exception& error) {
    ctx_.Log.Write(std::string("Native engine: ") + error.what());
    end.Result = -1;
    end.ErrorText = general_failure;
  }
  return end;
}

// Result stays unset while the actions succeed, which is how the code after the loop knows that it
// ran to its end and may report 1. A stopped action or a cancel gives 0, an exception -1.
NativeRunEnd TNativeThread::ReplayQueue() {
  NativeRunEnd end;
  Delayed = true;
  ctx_.Log.Write("      <NATIVE DELAYEDINSTALL>");
  // During the replay ProgressTotal holds the weight of the queue; the script's own total is kept
  // here and put back at the end.
  const int64_t script_total = ProgressTotal;
  // The worker replays a copy: the run empties its queue once the worker is done or given up.
  std::string platform;
  std::vector<std::string> queue;
  // Platform, queue and weight are taken in one step, so that they belong to the same state of the
  // run.
  control_.WriteToRun([&](RunContext& run) {
    platform = run.Views.PackagePlatform;
    queue = run.Native.Queue;
    ProgressTotal = run.Native.SpooledWeight;
  });
  try {
    // The bound lets only whole groups of four through: with 8 strings the loop runs at 0 and 4,
    // and a shorter rest would be left unread.
    for (size_t line = 0; line + 4 <= queue.size(); line += 4) {
      // A cancel, or the run giving up on this worker, stops the replay before the next action.
      if (control_.Terminated()) {
        end.Result = 0;
        break;
      }
      Mode = queue[line];
      StatementNumber = StrToIntDef(queue[line + 1], 0);
      Description = queue[line + 2];
      SetPackagePlatform(queue[line + 3]);
      if (!PerformAction()) {
        end.Result = 0;
        break;
      }
    }
    if (!end.Result) {
      ctx_.Log.Write("      </NATIVE DELAYEDINSTALL>");
      end.Result = 1;
    }
  } catch (const std::exception& error) {
    ctx_.Log.Write(std::string("Native engine: ") + error.what());
    end.Result = -1;
    end.ErrorText = ctx_.Messages.Text(Msg::kGeneralSetupFailure);
  }
  // Reached after success, a stop and a caught exception alike, so neither the total nor the
  // platform of the last action stays behind.
  ProgressTotal = script_total;
  SetPackagePlatform(platform);
  return end;
}

bool TNativeThread::PerformAction() {
  const auto found = table_.actions.find(Mode);
  // The exception is caught by Execute or ReplayQueue and ends the run with -1.
  if (found == table_.actions.end() || !found->second.perform) {
    throw Exception(Mode + " is not available in this build");
  }
  // Cleared for each action, since a replay uses one object for the whole queue and an earlier
  // action's redirection or copied bytes must not count for the next.
  Redirected = false;
  last_copy_total_ = 0;
  return found->second.perform(*this);
}

bool TNativeThread::AddProgress(const std::string& text, int64_t amount) {
  // A nested action still reports its text and still learns of a stop, but its work is not counted
  // a second time.
  if (Nested) amount = 0;
  // Used as it is when NATIVE_PROGRESS holds no number, so counting then starts from 0. Reading
  // and writing back happen in one WriteToRun, so no other write under it can come between.
  int64_t value = amount;
  control_.WriteToRun([&](RunContext& run) {
    const std::optional<int64_t> old =
        ParseDecimal(ReadLocked(run.VariableStore, "NATIVE_PROGRESS"));
    if (old) value = *old + amount;
    WriteLocked(run.VariableStore, "NATIVE_PROGRESS", std::to_string(value));
  });
  // With a total of 200 and 80 counted so far, an install shows 80 and a rollback 120.
  const int64_t position = Mode == "ROLLBACK" ? ProgressTotal - value : value;
  control_.ReportProgress(text, position, ProgressTotal, 1);
  return !control_.Terminated();
}

bool TNativeThread::CopyProgress(int64_t transferred) {
  if (!Delayed && !Redirected) return true;
  // The copy reports its bytes so far, not the new ones, so only the difference is added: reports
  // of 100 and then 250 add 100 and 150.
  const int64_t amount = last_copy_total_ != 0 ? transferred - last_copy_total_ : transferred;
  last_copy_total_ = transferred;
  return AddProgress(std::string(kProgressKeepText), amount);
}

void TNativeThread::SetPackagePlatform(const std::string& platform) {
  control_.WriteToRun([&](RunContext& run) { run.Views.PackagePlatform = platform; });
}

bool TNativeThread::LogUndo(std::string_view action, std::string_view target) {
  bool logged = false;
  control_.WriteToRun([&](RunContext& run) { logged = LogNativeUndoAction(run, action, target); });
  return logged;
}

bool TNativeThread::LogRegistryReplace(platform::RootKey root, const std::string& key,
                                       const std::string& name,
                                       const platform::RegistryValue& prior) {
  bool logged = false;
  control_.WriteToRun(
      [&](RunContext& run) { logged = LogNativeRegistryReplace(run, root, key, name, prior); });
  return logged;
}

bool TNativeThread::LogFileReplace(const std::string& path) {
  bool logged = false;
  control_.WriteToRun([&](RunContext& run) { logged = LogNativeFileReplace(run, path); });
  return logged;
}

void TNativeThread::DropLastLogEntry() {
  control_.WriteToRun([](RunContext& run) { DropLastNativeLogEntry(run); });
}

// Without this backup a step tried again would count its first part twice: saved at 500 and failed
// at 620, it starts over from 500. There is one slot, so a second save replaces the first.
void TNativeThread::SaveProgress() {
  control_.WriteToRun([](RunContext& run) {
    WriteLocked(run.VariableStore, "NATIVE_PROGRESS_BACKUP",
                ReadLocked(run.VariableStore, "NATIVE_PROGRESS"));
  });
}

void TNativeThread::RestoreProgress() {
  control_.WriteToRun([](RunContext& run) {
    WriteLocked(run.VariableStore, "NATIVE_PROGRESS",
                ReadLocked(run.VariableStore, "NATIVE_PROGRESS_BACKUP"));
  });
}

void TNativeThread::SetLocked(const std::string& name, const std::string& value,
                              const std::string& source) {
  control_.WriteToRun([&](RunContext& run) { UpdateVariable(run, name, value, source); });
}

NativeAnswer TNativeThread::Ask(NativeQuestion kind, const std::string& caption,
                                const std::string& text) {
  NativeAnswer answer = NativeAnswer::kCancel;
  // A worker the run gave up on asks nothing and stops.
  if (!control_.Synchronize([&] { answer = prompts_.Ask(kind, caption, text); })) {
    return NativeAnswer::kCancel;
  }
  return answer;
}

// The result and `retry` together give three ways on: true stops the run, false with `retry`
// repeats the step, false without it skips the step. With `report` false the step is skipped with
// no log entry and no question. NATIVE_ERROR decides first, and the user is asked only if it
// settles nothing.
bool TNativeThread::HandleError(const std::string& text, bool& retry, bool report) {
  retry = false;
  if (!report) return false;
  ctx_.Log.WriteBlock(
      {"        <NATIVE ERROR>", "          < " + text + " >", "        </NATIVE ERROR>"});
  const NativeErrorPolicy policy = GetNativeErrorPolicy(ctx_.VariableStore);
  if (policy.Retry) {
    retry = true;
    return false;
  }
  if (policy.Ignore) return false;
  if (policy.Abort) {
    // This variable carries the stop to the main thread: NativeSpooler reads it once the worker
    // has ended.
    SetLocked("Quib_IsCancelled", "TRUE", kErrorSource);
    return true;
  }
  // A silent run asks nothing: the step is skipped.
  if (ctx_.SilentMode) return false;
  const NativeAnswer answer = Ask(NativeQuestion::kError, ctx_.Messages.Text(Msg::kError),
                                  text + "\r\n\r\n" + ctx_.Messages.Text(Msg::kTryAgain));
  if (answer == NativeAnswer::kCancel) {
    SetLocked("Quib_IsCancelled", "TRUE", kErrorSource);
    return true;
  }
  retry = IsYes(answer);
  // Stored as the policy itself, so the next failure is settled above without a question:
  // kYesToAll becomes RETRY, kNoToAll becomes IGNORE.
  if (IsToAll(answer)) SetLocked("NATIVE_ERROR", retry ? "RETRY" : "IGNORE", kErrorSource);
  return false;
}

bool TNativeThread::HandleOverwrite(const std::string& new_file, const std::string& existing_file,
                                    const std::function<NativeFileFacts()>& facts,
                                    bool& overwrite) {
  overwrite = true;
  // Nothing is there to be replaced, so the new file may go in without a look at the policy.
  if (!ctx_.seams.file_system->Attributes(existing_file)) return false;
  const NativeOverwritePolicy policy = GetNativeOverwritePolicy(ctx_.VariableStore);
  if (policy.Never) {
    overwrite = false;
    return false;
  }
  // With both set the file is replaced whatever the versions are, so the facts need not be
  // gathered.
  if (policy.Older && policy.Always) return false;
  const NativeFileFacts files = facts();
  if (files.Newer && policy.Always) return false;
  // ALWAYS does not cover this case: a file that is not newer is kept unless
  // NATIVE_OVERWRITE_OLDER is "TRUE".
  if (!files.Newer && !policy.Older) {
    overwrite = false;
    return false;
  }
  // A silent run never waits for an answer: it takes the default, replacing the file.
  if (ctx_.SilentMode) {
    ctx_.Log.Write("        <NATIVE OVERWRITE> " + existing_file +
                   " replaced without asking (silent run)");
    return false;
  }
  // Two cases get here, both without ALWAYS: the new file is newer, or it is not but older files
  // are allowed.
  const MessageTable& messages = ctx_.Messages;
  const std::string text = existing_file + "\r\n\r\n" + messages.Text(Msg::kOldFileVersion) +
                           files.OldVersion + "\r\n" + messages.Text(Msg::kOldFileDate) +
                           files.OldDate + "\r\n\r\n" + messages.Text(Msg::kNewFileVersion) +
                           files.NewVersion + "\r\n" + messages.Text(Msg::kNewFileDate) +
                           files.NewDate + "\r\n\r\n" + messages.Text(Msg::kOverwriteQuestion);
  const NativeAnswer answer =
      Ask(NativeQuestion::kConfirmation, messages.Text(Msg::kOverwrite), text);
  if (answer == NativeAnswer::kCancel) {
    overwrite = false;
    SetLocked("Quib_IsCancelled", "TRUE", kErrorSource);
    return true;
  }
  overwrite = IsYes(answer);
  if (IsToAll(answer)) {
    // A stored ALWAYS settles later newer files without a question; those not newer still depend
    // on NATIVE_OVERWRITE_OLDER. NEVER keeps each existing file from then on.
    SetLocked("NATIVE_OVERWRITE", overwrite ? "ALWAYS" : "NEVER", kOverwriteSource);
  }
  return false;
}

}  // namespace qex
