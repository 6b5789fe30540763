/*
 * Runs one worker thread at a time for the main thread and brings back its result, its error or
 * the news that it was given up. Run starts the thread and repeats WaitStep, which handles a
 * message, makes a call the worker asked for and takes the hand-over. Both sides share a
 * WorkerTicket: the worker's writes pass through its guards and are refused once Abandon has
 * revoked it. After a cancel request a watchdog timer decides whether to give up on the worker,
 * and HandleCancel then settles what the starter does next.
 */
#include "setup/actions/workers/worker_runtime.h"

#include <exception>
#include <thread>
#include <utility>

#include "setup/actions/workers/progress_delegate.h"
#include "setup/debug_log/debug_log.h"
#include "setup/integration/taskbar/taskbar_state.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/exceptions.h"
#include "setup/text/number_text.h"
#include "setup/text/scoped_flag.h"
#include "setup/variables/variables.h"
#include "setup/variables/wizard_title.h"

namespace qex {

void WorkerControl::ReportProgress(std::string_view text, int64_t position, int64_t max,
                                   int64_t min) {
  WriteToRun([&](RunContext& ctx) { ProgressDelegate(ctx, text, position, max, min); });
}

// The check and the write share one lock, so a revocation can't slip in between them; Abandon
// waits until the write has returned. The mutex isn't recursive: `write` must not call WriteToRun
// or Synchronize of the same worker.
bool WorkerControl::WriteToRun(const std::function<void(RunContext&)>& write) {
  std::lock_guard lock(ticket_->guard);
  if (ticket_->revoked) return false;
  write(ctx_);
  return true;
}

bool WorkerControl::WriteOrDrop(std::string_view what,
                                const std::function<void(RunContext&)>& write) {
  std::lock_guard lock(ticket_->write_guard);
  if (!ticket_->revoked) {
    write(ctx_);
    return true;
  }
  if (!ticket_->drop_noted && !ticket_->run_ended) {
    ticket_->drop_noted = true;
    ctx_.Log.Write("The run gave up on the worker: the rest of " + std::string(what) +
                   " was dropped");
  }
  return false;
}

WriteGate WorkerControl::Gate(std::string what) {
  return [this, what = std::move(what)](const std::function<void()>& write) {
    return WriteOrDrop(what, [&write](RunContext&) { write(); });
  };
}

bool WorkerControl::Synchronize(const std::function<void()>& call) {
  if (ctx_.SilentMode) {
    {
      // The guard is let go before the call, so that a call which itself uses WriteToRun doesn't
      // lock the same mutex twice.
      std::lock_guard lock(ticket_->guard);
      if (ticket_->revoked) return false;
    }
    call();
    return true;
  }
  std::unique_lock lock(ticket_->guard);
  if (ticket_->revoked) return false;
  // The request is complete before the wake-up, and the wait below releases the guard, which
  // MakeMainCall needs to fetch the call and to post its answer.
  ticket_->main_call = call;
  ticket_->main_call_done = false;
  ticket_->main_call_error = nullptr;
  ctx_.seams.ui->WakeMainThread();
  ticket_->main_call_finished.wait(lock,
                                   [this] { return ticket_->main_call_done || ticket_->revoked; });
  // A call that was made counts even if the token was revoked afterwards; only a wait ended by the
  // revocation alone gives false.
  if (!ticket_->main_call_done) return false;
  if (ticket_->main_call_error) std::rethrow_exception(ticket_->main_call_error);
  return true;
}

std::optional<int32_t> LaunchExitCode(const WorkerOutcome& outcome) {
  // The cancel outranks the result: a program that returned 0 after a cancel request still yields
  // -314. The pointer form of any_cast gives null for an empty result or one of another type, so
  // neither throws.
  if (outcome.cancel_requested) return kCancelledLaunchExitCode;
  if (const auto* code = std::any_cast<int32_t>(&outcome.result)) return *code;
  return std::nullopt;
}

void WaitStep(RunContext& ctx) {
  if (!ctx.SilentMode) ctx.seams.ui->HandleOneMessage();
}

namespace {

// The worker thread: the body inside the redirection switch, every exception caught and handed
// over as the result, then the hand-over and the main thread's wake-up, unless the run gave up
// on this worker meanwhile.
void RunOnWorker(RunContext& ctx, std::shared_ptr<WorkerTicket> ticket,
                 std::function<std::any(WorkerControl&)> body, bool redirection_off) {
  WorkerControl control(ctx, ticket);
  std::any result;
  std::string error;
  bool failed = false;
  {
    // Given up before it began: nothing to do.
    std::lock_guard lock(ticket->guard);
    if (ticket->revoked) return;
  }
  try {
    if (redirection_off) {
      control.WriteToRun([](RunContext& run) { DisableWow64Redirection(run, true); });
    }
    // The redirection switch belongs to the thread, so it is reverted here on both ways out of the
    // body. The exception then travels on to the outer handlers, which turn it into text.
    try {
      result = body(control);
    } catch (...) {
      if (redirection_off) {
        control.WriteToRun([](RunContext& run) { RevertWow64Redirection(run, true); });
      }
      throw;
    }
    if (redirection_off) {
      control.WriteToRun([](RunContext& run) { RevertWow64Redirection(run, true); });
    }
  } catch (const std::exception& raised) {
    failed = true;
    error = raised.what();
  } catch (...) {
    failed = true;
    error = "The worker ended by an exception of unknown type";
  }
  platform::Ui* ui = nullptr;
  {
    std::lock_guard lock(ticket->guard);
    // A result that comes after the revocation is dropped. The run may be over by then, which is
    // why the window seam is read from `ctx` only below this check, under the guard.
    if (ticket->revoked) return;
    ticket->finished = true;
    ticket->failed = failed;
    ticket->result = std::move(result);
    ticket->error = std::move(error);
    ui = ctx.seams.ui;
  }
  // The main thread joins this thread before it leaves its wait, so the seam is still there.
  ui->WakeMainThread();
}

}  // namespace

WorkerRuntime::~WorkerRuntime() {
  // Tokens of threads that have ended are expired and skipped. For the others, taking the write
  // guard lets a log note under way finish before the destructor goes on.
  for (const std::weak_ptr<WorkerTicket>& abandoned : abandoned_) {
    if (const std::shared_ptr<WorkerTicket> ticket = abandoned.lock()) {
      std::lock_guard lock(ticket->write_guard);
      ticket->run_ended = true;
    }
  }
}

// The main thread's side of one Run, living on its stack. The ticket is shared because an
// abandoned thread can outlive this object.
struct WorkerRuntime::Wait {
  explicit Wait(const WorkerClass& of_class)
      : worker_class(of_class), ticket(std::make_shared<WorkerTicket>()) {}

  const WorkerClass& worker_class;
  std::shared_ptr<WorkerTicket> ticket;
  std::thread thread;
  std::function<void()> given_up;
  bool done = false;
  WorkerOutcome outcome;
};

WorkerOutcome WorkerRuntime::Run(WorkerJob job) {
  // Also met when a message handled during the wait tries to start a second worker.
  if (running_) throw Exception("A worker is already running");
  const WorkerClass& worker_class = ClassOf(job.kind);
  const bool launch = IsProgramLaunch(job.kind);
  const bool job_handles_cancel = job.handle_cancel;
  const std::string cancel_source =
      job.cancel_source.empty() ? std::string(worker_class.cancel_source) : job.cancel_source;
  platform::Ui& ui = *ctx_.seams.ui;
  Wait wait(worker_class);
  wait.given_up = std::move(job.given_up);

  running_ = true;
  // The run counts as busy until the wait ends, however it ends; a caller that keeps it busy
  // across several workers (the media acquisition) finds it still busy afterwards.
  const ScopedFlag busy(ctx_.WorkerActive);
  // Whatever ends the wait early (an error of the message loop), the worker is let go.
  struct WaitScope {
    WorkerRuntime& runtime;
    Wait& wait;
    ~WaitScope() {
      runtime.StopWatchdog(wait);
      if (wait.thread.joinable()) runtime.Abandon(wait);
      runtime.running_ = false;
    }
  } scope{*this, wait};

  wait.thread = std::thread(RunOnWorker, std::ref(ctx_), wait.ticket, std::move(job.body),
                            job.redirection_off);
  while (!wait.done) {
    if (launch) {
      // The script's own PROGRESS is taken as a share of 100, so "40" is reported as 40 of 100,
      // with 0 as the fallback for text that is no number.
      ProgressDelegate(ctx_, GetVariable(ctx_.VariableStore, "PROGRESSTEXT"),
                       StrToIntDef(GetVariable(ctx_.VariableStore, "PROGRESS"), 0), 100, 0);
    }
    WaitStep(wait);
    if (TextToBool(GetVariable(ctx_.VariableStore, "Quib_IsCancelled"))) {
      wait.outcome.cancel_requested = true;
      if (!launch) {
        // Notes the heartbeat as seen at this pass; the tick later compares against it, so only a
        // report made after this counts as a sign of life.
        WriteLocked(ctx_.VariableStore, "Quib_LastActiveTick",
                    ReadLocked(ctx_.VariableStore, "Quib_LastDelegateTick"));
      }
      wait.ticket->terminated = true;
      if (worker_class.watchdog) {
        ui.StartTimer(worker_class.watchdog->timer_id, kWatchdogIntervalMs,
                      [this, &wait] { WatchdogTick(wait); });
      }
    }
  }
  // The timer's callback refers to `wait`, which ends with this call, so the timer must not
  // outlast it.
  StopWatchdog(wait);
  // The worker is done: the cancel's handling may start another one (the native rollback).
  running_ = false;
  if (job_handles_cancel && TextToBool(GetVariable(ctx_.VariableStore, "Quib_IsCancelled")) &&
      !cancel_source.empty()) {
    wait.outcome.cancel = HandleCancel(cancel_source);
  }
  return std::move(wait.outcome);
}

void WorkerRuntime::WaitStep(Wait& wait) {
  // In a silent run the join comes first, so the hand-over is already in the ticket and one pass
  // ends the wait.
  if (ctx_.SilentMode) {
    if (wait.thread.joinable()) wait.thread.join();
  } else {
    ctx_.seams.ui->HandleOneMessage();
  }
  // The message may have been a watchdog tick that gave up on the worker. Going on would still
  // make a call that worker had asked for.
  if (wait.done) return;
  MakeMainCall(wait);
  TakeHandOver(wait);
}

void WorkerRuntime::MakeMainCall(Wait& wait) {
  std::function<void()> call;
  {
    std::lock_guard lock(wait.ticket->guard);
    if (!wait.ticket->main_call) return;
    // Taken out under the guard so that it is made once, and cleared explicitly because a
    // moved-from std::function has no defined content. The call itself runs without the guard.
    call = std::move(wait.ticket->main_call);
    wait.ticket->main_call = nullptr;
  }
  std::exception_ptr error;
  try {
    call();
  } catch (...) {
    error = std::current_exception();
  }
  {
    std::lock_guard lock(wait.ticket->guard);
    wait.ticket->main_call_done = true;
    wait.ticket->main_call_error = error;
  }
  wait.ticket->main_call_finished.notify_all();
}

bool WorkerRuntime::TakeHandOver(Wait& wait) {
  {
    std::lock_guard lock(wait.ticket->guard);
    if (!wait.ticket->finished) return false;
    wait.outcome.end = wait.ticket->failed ? WorkerEnd::kFailed : WorkerEnd::kFinished;
    wait.outcome.result = std::move(wait.ticket->result);
    wait.outcome.error = std::move(wait.ticket->error);
  }
  // The thread has handed over; what is left of it is its return.
  if (wait.thread.joinable()) wait.thread.join();
  wait.done = true;
  return true;
}

void WorkerRuntime::StopWatchdog(const Wait& wait) {
  if (wait.worker_class.watchdog) ctx_.seams.ui->StopTimer(wait.worker_class.watchdog->timer_id);
}

// The timer is stopped first, so each start gives one tick. With the heartbeat rule, 1000 last
// seen against 1400 now means the worker reported: 1400 is noted and another 5000 ms begin. If the
// next tick reads 1400 in both, the worker is given up. The immediate rule skips the comparison.
void WorkerRuntime::WatchdogTick(Wait& wait) {
  const Watchdog& watchdog = *wait.worker_class.watchdog;
  platform::Ui& ui = *ctx_.seams.ui;
  ui.StopTimer(watchdog.timer_id);
  if (watchdog.rule == WatchdogRule::kHeartbeat) {
    const std::string last_seen = ReadLocked(ctx_.VariableStore, "Quib_LastActiveTick");
    const std::string heartbeat = ReadLocked(ctx_.VariableStore, "Quib_LastDelegateTick");
    if (last_seen != heartbeat) {
      WriteLocked(ctx_.VariableStore, "Quib_LastActiveTick", heartbeat);
      ui.StartTimer(watchdog.timer_id, kWatchdogIntervalMs, [this, &wait] { WatchdogTick(wait); });
      return;
    }
  }
  Abandon(wait);
}

void WorkerRuntime::Abandon(Wait& wait) {
  // A worker that handed over before the tick finished after all.
  if (TakeHandOver(wait)) return;
  {
    std::scoped_lock lock(wait.ticket->write_guard, wait.ticket->guard);
    wait.ticket->revoked = true;
    wait.ticket->terminated = true;
  }
  // Wakes a worker that is blocked in Synchronize, which then returns false.
  wait.ticket->main_call_finished.notify_all();
  std::erase_if(abandoned_,
                [](const std::weak_ptr<WorkerTicket>& ticket) { return ticket.expired(); });
  abandoned_.push_back(wait.ticket);
  // The thread runs out on its own; its handle is closed when it ends. Its redirection switch
  // ends with it: it can no longer switch back through the run.
  if (wait.thread.joinable()) {
    // The id has to be read before detach, which leaves the std::thread without one.
    ForgetWow64Redirection(ctx_.Views, wait.thread.get_id());
    wait.thread.detach();
  }
  wait.outcome.end = WorkerEnd::kAbandoned;
  wait.outcome.result.reset();
  wait.done = true;
  // Comes last, when the token is already revoked and the wait marked done. It may run inside
  // WaitScope's destructor, where an exception would end the process.
  if (wait.given_up) wait.given_up();
}

// ABORTEDONERROR already TRUE means no message box. ABORTONERROR then decides: if set, the native
// engine is rolled back and ABORTEDONERROR stays as it was; otherwise it is set to TRUE with the
// source tag and the script goes on.
CancelEnd WorkerRuntime::HandleCancel(const std::string& cancel_source) {
  if (!TextToBool(GetVariable(ctx_.VariableStore, "ABORTEDONERROR")) && !ctx_.SilentMode) {
    const ProgressPause pause = PauseTaskbarProgress(ctx_, true);
    ctx_.seams.message_boxes->Show(ctx_.DialogWindowHandle,
                                   ctx_.Messages.Text(Msg::kSetupCancelled), GetWizardTitle(ctx_),
                                   platform::kMessageBoxIconError);
  }
  if (TextToBool(GetVariable(ctx_.VariableStore, "ABORTONERROR"))) {
    if (RollbackNative) RollbackNative();
    return CancelEnd::kStopRun;
  }
  SetVariable(ctx_, "ABORTEDONERROR", "TRUE", cancel_source);
  return CancelEnd::kAborted;
}

}  // namespace qex
