/*
 * Takes native actions on the main thread and either queues them or runs them on a worker, waiting
 * for its outcome. A queued action adds its strings and its weight to the run's native state, and
 * a later "DELAYEDINSTALL" has the worker replay them. The worker's end becomes the result and
 * error text in that state, and only then is a cancel looked at. Rollback takes the same path,
 * started directly or through the hook the constructor gives to the worker runtime.
 */
#include "setup/native/native_spooler.h"

#include <any>
#include <cstdint>

#include "setup/actions/workers/progress_delegate.h"
#include "setup/debug_log/debug_log.h"
#include "setup/integration/pinning/pin_lists.h"
#include "setup/integration/taskbar/taskbar_state.h"
#include "setup/native/native_settings.h"
#include "setup/native/native_thread.h"
#include "setup/text/exceptions.h"
#include "setup/variables/variables.h"
#include "setup/variables/wizard_title.h"

namespace qex {
namespace {

constexpr char kSpoolerSource[] = "Native Spooler";
constexpr char kCancelSource[] = "Cancel at Native Engine Time";

// These modes go over the queue or the change logs instead of one script statement, so they have
// no description and Describe does not look them up.
bool IsReplay(const std::string& action) {
  return action == "DELAYEDINSTALL" || action == "UNINSTALL" || action == "ROLLBACK";
}

}  // namespace

NativeEngine::NativeEngine(RunContext& ctx, WorkerRuntime& workers, const NativeActionTable& table,
                           NativePrompts& prompts, const StatementCatalogue& statements)
    : ctx_(ctx), workers_(workers), table_(table), prompts_(prompts), statements_(statements) {
  // The hook holds a plain pointer to this engine, so the engine must live as long as the runtime
  // may call it.
  workers_.RollbackNative = [this] { RollbackNative(); };
}

std::string NativeEngine::Describe(const std::string& action, int statement_number) {
  if (IsReplay(action)) return "";
  const auto found = table_.actions.find(action);
  if (found == table_.actions.end() || !found->second.describe) {
    throw Exception(action + " is not available in this build");
  }
  return found->second.describe(ctx_, statement_number);
}

bool NativeEngine::NativeSpooler(const std::string& action, int statement_number, bool spool) {
  // Pins are applied at once on this thread, even when spooling was asked for. They use neither
  // queue nor worker and leave the stored result and error text untouched.
  if (action == "PIN" || action == "UNPIN") {
    const PinProgress progress = [this](const std::string& text, int64_t position, int64_t minimum,
                                        int64_t maximum) {
      MainThreadProgress(ctx_, text, position, minimum, maximum);
    };
    if (action == "PIN") {
      ApplyShortcutLists(ctx_, true, {}, ctx_.Shortcuts.Pins, progress);
    } else {
      ApplyShortcutLists(ctx_, false, ctx_.Native.InstalledPinList, {}, progress);
    }
    return true;
  }
  NativeEngineState& state = ctx_.Native;
  state.ErrorText.clear();
  if (spool) {
    // For an action of the table this throws when the entry is missing, so the lookup below can be
    // used without a check.
    const std::string description = Describe(action, statement_number);
    const auto found = table_.actions.find(action);
    const StatementEntry* statement = statements_.Find(action);
    // The action's own weighing comes first, then the weight its statement declares, then 0. The
    // sum becomes the progress total of the replay.
    const int64_t weight = found->second.spool_weight
                               ? found->second.spool_weight(ctx_, description)
                           : statement != nullptr ? statement->facts.spool_weight
                                                  : 0;
    // One action is four strings: name, statement number, description, platform.
    // TNativeThread::ReplayQueue reads them back by position in steps of four, so both places must
    // change together.
    state.Queue.insert(state.Queue.end(), {action, std::to_string(statement_number), description,
                                           ctx_.Views.PackagePlatform});
    state.SpooledWeight += weight;
    return true;
  }

  // A rollback after a cancel must not be cancelled at once itself.
  const bool was_cancelled =
      action == "ROLLBACK" && TextToBool(GetVariable(ctx_.VariableStore, "Quib_IsCancelled"));
  if (was_cancelled) UpdateVariable(ctx_, "Quib_IsCancelled", "FALSE", kSpoolerSource);

  state.Done = false;
  WorkerJob job;
  job.kind = WorkerKind::kNativeThread;
  job.handle_cancel = false;
  // Made before the worker starts, so an action that is not available throws to the caller from
  // here.
  const std::string description = Describe(action, statement_number);
  // The arguments are captured by value because a worker the run gave up on may still be running
  // after this call has returned.
  job.body = [this, action, description, statement_number](WorkerControl& control) -> std::any {
    TNativeThread thread(ctx_, control, prompts_, table_);
    thread.Mode = action;
    thread.StatementNumber = statement_number;
    thread.Description = description;
    return thread.Execute();
  };
  // The worker sets the platform of each action it replays; a worker given up on leaves the
  // run's own as it was.
  const std::string platform = ctx_.Views.PackagePlatform;
  const WorkerOutcome outcome = workers_.Run(std::move(job));
  ctx_.Views.PackagePlatform = platform;
  // An end that is neither finished nor failed keeps the earlier result and leaves the error text
  // empty, as it was cleared above.
  if (outcome.end == WorkerEnd::kFinished) {
    const auto& end = std::any_cast<const NativeRunEnd&>(outcome.result);
    if (end.Result) state.Result = *end.Result;
    state.ErrorText = end.ErrorText;
  } else if (outcome.end == WorkerEnd::kFailed) {
    ctx_.Log.Write("Native engine: " + outcome.error);
    state.Result = -1;
    state.ErrorText = ctx_.Messages.Text(Msg::kGeneralSetupFailure);
  }
  state.Done = true;
  // Replayed once: a later replay does not perform these actions again.
  if (action == "DELAYEDINSTALL") {
    // Done however the replay ended: after a cancel or a failure the actions not reached are
    // dropped as well.
    state.Queue.clear();
    state.SpooledWeight = 0;
  }

  bool result = true;
  if (TextToBool(GetVariable(ctx_.VariableStore, "Quib_IsCancelled"))) {
    // The cancel message is for a user who has not seen it yet, so it is left out in a silent run,
    // during a rollback and once ABORTEDONERROR is set.
    if (!TextToBool(GetVariable(ctx_.VariableStore, "ABORTEDONERROR")) && action != "ROLLBACK" &&
        !ctx_.SilentMode) {
      const ProgressPause pause = PauseTaskbarProgress(ctx_, true);
      ctx_.seams.message_boxes->Show(ctx_.DialogWindowHandle,
                                     ctx_.Messages.Text(Msg::kSetupCancelled), GetWizardTitle(ctx_),
                                     platform::kMessageBoxIconError);
    }
    if (TextToBool(GetVariable(ctx_.VariableStore, "ABORTONERROR"))) {
      result = false;
    } else {
      // Marks the cancel as dealt with: the next action that finds the run still cancelled shows
      // no second message.
      SetVariable(ctx_, "ABORTEDONERROR", "TRUE", kCancelSource);
    }
  }
  // Put back only after the check above, so the cancel that led to this rollback neither shows a
  // message nor makes the result false.
  if (was_cancelled) UpdateVariable(ctx_, "Quib_IsCancelled", "TRUE", kSpoolerSource);
  return result;
}

void NativeEngine::RollbackNative() {
  if (!IsNativeEngine(ctx_.VariableStore) || !IsNativeRollback(ctx_.VariableStore)) return;
  // With no entries recorded by this run, no worker is started.
  if (ctx_.Native.RunEntries.empty()) {
    ctx_.Log.Write("Native engine: nothing of this run to roll back");
    return;
  }
  NativeSpooler("ROLLBACK", 0, false);
}

}  // namespace qex
