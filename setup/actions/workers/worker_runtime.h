#pragma once

#include <any>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/actions/workers/worker_classes.h"
#include "setup/context/run_context.h"
#include "setup/context/write_gate.h"

namespace qex {

// The token one worker run shares with its thread. The main thread revokes it when it gives up
// on the worker; from then on every write the thread would make into the run is dropped, so an
// abandoned thread can run on (nothing ever kills a thread) without touching the run again.
struct WorkerTicket {
  // Held for each write of the thread into the run, and while the token is revoked: once
  // Revoke returns, the thread writes nothing more.
  std::mutex guard;
  // Set under both guards.
  bool revoked = false;
  // The cancel request as the thread sees it (the thread class's terminated flag).
  std::atomic<bool> terminated{false};
  // The thread's hand-over: set once, under the guard, while the token holds.
  bool finished = false;
  bool failed = false;
  std::any result;
  std::string error;
  // A call the thread asks the main thread to make (Synchronize), under the guard; the thread
  // waits on `main_call_finished` until it is done or the token is revoked.
  std::function<void()> main_call;
  bool main_call_done = false;
  std::exception_ptr main_call_error;
  std::condition_variable main_call_finished;
  // Held for each write made through WorkerControl::WriteOrDrop (a file moved may take a while),
  // and with `guard` while the token is revoked. The main thread's wait does not take it, so a
  // long write does not hold up the dialog; only the revocation waits for the write under way.
  std::mutex write_guard;
  // Under `write_guard`: a write dropped after the revocation has been named in the debug log
  // (once per worker), and the run's worker runtime is gone (not even that note may reach the
  // run's log any more).
  bool drop_noted = false;
  bool run_ended = false;
};

// What a worker's body sees of the run.
class WorkerControl {
 public:
  WorkerControl(RunContext& ctx, std::shared_ptr<WorkerTicket> ticket)
      : ctx_(ctx), ticket_(std::move(ticket)) {}

  // The user asked to cancel, or the run gave up on this worker: the work should stop at its
  // next chance (library callbacks answer "stop").
  bool Terminated() const { return ticket_->terminated.load(); }
  // ProgressDelegate for this worker; nothing once the run gave up on it.
  void ReportProgress(std::string_view text, int64_t position, int64_t max, int64_t min);
  // Runs `write` on the run's state under the token; false (and nothing run) once revoked.
  bool WriteToRun(const std::function<void(RunContext&)>& write);
  // The same for longer writes (files placed) that belong together (`what`, "the extraction of
  // tools.7zip"), made under the token's write guard, which the main thread's wait does not
  // take. The first write dropped is named once in the debug log, while the run is still there.
  bool WriteOrDrop(std::string_view what, const std::function<void(RunContext&)>& write);
  // WriteOrDrop as a gate for code that writes through one (file transfers, downloads); it
  // must not outlive this control.
  WriteGate Gate(std::string what);
  // Runs `call` on the main thread while this thread waits (the main thread makes it between two
  // messages of its wait); what it throws is thrown here. In a silent run the main thread waits
  // for this thread without handling messages, so the call runs here at once. False (and nothing
  // run) once the run gave up on this worker.
  bool Synchronize(const std::function<void()>& call);

 private:
  RunContext& ctx_;
  std::shared_ptr<WorkerTicket> ticket_;
};

// How a worker's wait ended.
enum class WorkerEnd {
  kFinished,
  // The body raised; its message is the outcome's error.
  kFailed,
  // The watchdog gave up on it after a cancel request; it left no result.
  kAbandoned,
};

// What the starter does after a cancel (the message box has been shown already).
enum class CancelEnd {
  kNone,
  // ABORTEDONERROR was set with the worker's source tag; the script goes on.
  kAborted,
  // ABORTONERROR is set: the native engine was rolled back; the script run must stop.
  kStopRun,
};

struct WorkerOutcome {
  WorkerEnd end = WorkerEnd::kFinished;
  // The body's result (empty for a failed or abandoned worker).
  std::any result;
  std::string error;
  // Quib_IsCancelled stood at some pass of the wait (program launches: the exit code is -314).
  bool cancel_requested = false;
  CancelEnd cancel = CancelEnd::kNone;
};

// A program launch's exit code after the wait: -314 whenever a cancel was requested meanwhile.
inline constexpr int32_t kCancelledLaunchExitCode = -314;
// The exit code of a program launch's wait: -314 after a cancel request, else the worker's result
// (an int32_t); nullopt when the worker left none.
std::optional<int32_t> LaunchExitCode(const WorkerOutcome& outcome);

// One step of a wait that has no worker: handles one message (waiting for one), or nothing in
// silent mode.
void WaitStep(RunContext& ctx);

// One worker to run: its class, its body (run on the worker thread; its return value is the
// result), whether the body runs with WOW64 redirection off (switched with force on the worker
// thread), and the cancel source tag when it differs from the class's.
struct WorkerJob {
  WorkerKind kind = WorkerKind::kScriptThread;
  std::function<std::any(WorkerControl&)> body;
  bool redirection_off = false;
  std::string cancel_source;
  // The runtime handles a cancel itself (message box, ABORTONERROR or ABORTEDONERROR); a starter
  // that handles it on its own clears this.
  bool handle_cancel = true;
  // Made on the main thread once the run gave up on the worker: the clean-up that the worker
  // would have asked of the main thread (Synchronize refuses it from then on). Must not throw.
  std::function<void()> given_up;
};

// The start-and-wait protocol of every worker, on the main thread: starts the worker, waits in
// WaitStep while it runs (keeping the dialog alive), serves cancel requests through the worker's
// watchdog and handles the cancel outcome. One worker runs at a time.
class WorkerRuntime {
 public:
  explicit WorkerRuntime(RunContext& ctx) : ctx_(ctx) {}
  // The threads given up on that still run learn that the run is over.
  ~WorkerRuntime();
  WorkerRuntime(const WorkerRuntime&) = delete;
  WorkerRuntime& operator=(const WorkerRuntime&) = delete;

  WorkerOutcome Run(WorkerJob job);

  // Rolls the native install engine back when a cancel stops the run (ABORTONERROR); set by the
  // native engine.
  std::function<void()> RollbackNative;

 private:
  struct Wait;
  // One pass's wait: joins the thread in silent mode, else handles one message.
  void WaitStep(Wait& wait);
  void WatchdogTick(Wait& wait);
  // Stops the worker's watchdog timer; a worker without one leaves the service window's timers
  // alone.
  void StopWatchdog(const Wait& wait);
  // Gives up on the worker: revokes its token and lets its thread run out on its own.
  void Abandon(Wait& wait);
  // Takes the thread's hand-over when it is there; true when the worker is done.
  bool TakeHandOver(Wait& wait);
  // Makes the call the worker waits for, when there is one.
  void MakeMainCall(Wait& wait);
  CancelEnd HandleCancel(const std::string& cancel_source);

  RunContext& ctx_;
  bool running_ = false;
  // The tokens of the workers given up on, while their threads may still run.
  std::vector<std::weak_ptr<WorkerTicket>> abandoned_;
};

}  // namespace qex
