/*
 * Runs real worker threads against the fake platform and checks what they leave in the run,
 * alongside tests of ProgressDelegate and of the worker class table. In runs that aren't silent,
 * queued messages play the user and the clock: the wait handles them one by one, so their order
 * fixes when a cancel, a report or a watchdog tick comes. Steps lets those messages drive a worker
 * body, which keeps the two threads in a known order without sleeping. Silent runs handle no
 * messages, so what their bodies need must be in place before Run.
 */
#include "setup/actions/workers/worker_runtime.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/actions/workers/progress_delegate.h"
#include "setup/context/service_timers.h"
#include "setup/text/exceptions.h"
#include "setup/variables/predefined_variables.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// Steps handed from the test's scripted messages to a worker body, one at a time, each
// acknowledged once the body has done it.
class Steps {
 public:
  enum class Step { kReport, kFinish };

  // Main thread: hands the step over and waits until the body has done it.
  void Do(Step step) {
    // Clearing the acknowledgement together with setting the step keeps an older one from ending
    // this wait. It blocks until a body takes the step, so without a running body it would never
    // return.
    std::unique_lock lock(mutex_);
    pending_ = step;
    done_ = false;
    changed_.notify_all();
    changed_.wait(lock, [this] { return done_; });
  }
  // Main thread: hands the step over without waiting.
  void Give(Step step) {
    // There is a single slot: a step that hasn't been taken yet is overwritten. It may be filled
    // before the worker starts, because Next checks the slot before it sleeps.
    std::lock_guard lock(mutex_);
    pending_ = step;
    done_ = false;
    changed_.notify_all();
  }
  // Worker: the next step.
  Step Next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return pending_.has_value(); });
    Step step = *pending_;
    // Emptying the slot keeps the body from taking the same step twice.
    pending_.reset();
    return step;
  }
  void Acknowledge() {
    std::lock_guard lock(mutex_);
    done_ = true;
    changed_.notify_all();
  }
  // A body that reports at each kReport and returns `result` at kFinish.
  std::function<std::any(WorkerControl&)> Body(std::string result) {
    // The body keeps a pointer to this object, which therefore has to outlive the thread's use of
    // it. At kFinish the acknowledgement comes before the return, so an acknowledged finish
    // doesn't yet mean that the runtime has the result.
    return [this, result](WorkerControl& control) -> std::any {
      for (;;) {
        Step step = Next();
        if (step == Step::kFinish) {
          control.ReportProgress("finishing", 100, 100, 0);
          Acknowledge();
          return result;
        }
        control.ReportProgress("working", 50, 100, 0);
        Acknowledge();
      }
    };
  }
  // Goes with Give: waits for a step handed over earlier. After Do it returns at once.
  void WaitAcknowledged() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return done_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Step> pending_;
  bool done_ = false;
};

// Leaves handle_cancel at true and cancel_source empty, so a cancel is handled by the runtime
// under the class's own tag.
WorkerJob Job(WorkerKind kind, std::function<std::any(WorkerControl&)> body,
              bool redirection_off = false) {
  WorkerJob job;
  job.kind = kind;
  job.body = std::move(body);
  job.redirection_off = redirection_off;
  return job;
}

// The members are declared in the order they depend on each other: the context is built on the
// fake's seams, the runtime on the context.
class WorkerRuntimeTest : public testing::Test {
 protected:
  WorkerRuntimeTest() : ctx(fake.Seams()), runtime(ctx) {
    SetReservedVariables(ctx);
    // The watchdog compares the ticks as text, so two reports must find different clock values to
    // count as a new heartbeat.
    fake.clock.tick_step = 1;
  }

  // The flag changes inside a message, so Run notices it at the end of the pass that handled that
  // message.
  void QueueCancel() {
    fake.ui.QueueMessage([this] { UpdateVariable(ctx, "Quib_IsCancelled", "TRUE", "Test"); });
  }

  platform::FakePlatform fake;
  RunContext ctx;
  WorkerRuntime runtime;
  Steps steps;
};

TEST_F(WorkerRuntimeTest, SilentRunJoinsTheWorkerWithoutHandlingMessages) {
  ctx.SilentMode = true;
  // Given before Run, because the main thread goes straight into the join and no message could
  // hand it over later.
  steps.Give(Steps::Step::kFinish);
  WorkerOutcome outcome =
      runtime.Run(Job(WorkerKind::kFindAllFilesThread, steps.Body("C:\\a.txt|C:\\b.txt")));
  EXPECT_EQ(outcome.end, WorkerEnd::kFinished);
  EXPECT_EQ(std::any_cast<std::string>(outcome.result), "C:\\a.txt|C:\\b.txt");
  EXPECT_EQ(fake.ui.messages_handled, 0);
  EXPECT_FALSE(ctx.WorkerActive);
  // The body's last report was written by the worker thread and is in the store once the join is
  // over.
  EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_thProgressText"), "finishing");
  EXPECT_EQ(outcome.cancel, CancelEnd::kNone);
}

TEST_F(WorkerRuntimeTest, WaitHandlesMessagesUntilTheWorkerWakesTheMainThread) {
  bool active_meanwhile = false;
  fake.ui.QueueMessage([&] {
    active_meanwhile = ctx.WorkerActive;
    // The main thread stays inside this message until the report is made, so the worker writes to
    // the run while the wait is under way.
    steps.Do(Steps::Step::kReport);
  });
  fake.ui.QueueMessage([&] { steps.Give(Steps::Step::kFinish); });
  WorkerOutcome outcome = runtime.Run(Job(WorkerKind::kScriptThread, steps.Body("0")));
  EXPECT_TRUE(active_meanwhile);
  EXPECT_FALSE(ctx.WorkerActive);
  EXPECT_EQ(outcome.end, WorkerEnd::kFinished);
  EXPECT_FALSE(outcome.cancel_requested);
  // Both scripted messages were handled (the wake-up may find the worker's hand-over taken).
  EXPECT_GE(fake.ui.messages_handled, 2);
  EXPECT_TRUE(fake.ui.timers.empty());
}

TEST_F(WorkerRuntimeTest, CancelledWorkerThatReportsOutlivesTheWatchdogTick) {
  // The pass that handles the cancel notes the current heartbeat and starts the timer. The next
  // message reports and lets the whole period pass without returning to the loop, so the tick
  // compares the old note with the new heartbeat and keeps the worker. The third message lets it
  // finish.
  QueueCancel();
  fake.ui.QueueMessage([&] {
    // A report after the last pass of the wait: the tick sees a new heartbeat.
    steps.Do(Steps::Step::kReport);
    fake.ui.AdvanceTime(kWatchdogIntervalMs);
  });
  fake.ui.QueueMessage([&] { steps.Give(Steps::Step::kFinish); });
  WorkerOutcome outcome = runtime.Run(Job(WorkerKind::kScriptThread, steps.Body("partial")));
  EXPECT_EQ(outcome.end, WorkerEnd::kFinished);
  EXPECT_EQ(std::any_cast<std::string>(outcome.result), "partial");
  EXPECT_TRUE(outcome.cancel_requested);
  // The tick re-armed the heartbeat's timer; the end of the wait stopped it.
  EXPECT_EQ(fake.ui.timer_starts, (std::vector<int>{101, 101}));
  EXPECT_TRUE(fake.ui.timers.empty());
  // The worker finished in the end, yet the cancel is still handled, since Quib_IsCancelled stayed
  // TRUE. ABORTONERROR isn't set, so the script goes on with ABORTEDONERROR.
  EXPECT_EQ(outcome.cancel, CancelEnd::kAborted);
  EXPECT_EQ(GetVariable(ctx.VariableStore, "ABORTEDONERROR"), "TRUE");
  ASSERT_EQ(fake.message_boxes.shown.size(), 1u);
  EXPECT_EQ(fake.message_boxes.shown[0].text, "Setup cancelled");
  EXPECT_EQ(fake.message_boxes.shown[0].style, platform::kMessageBoxIconError);
}

TEST_F(WorkerRuntimeTest, CancelledWorkerThatStopsReportingIsAbandoned) {
  // A report only before the pass that copies the heartbeat does not keep the worker.
  std::mutex release_mutex;
  std::condition_variable released;
  bool started = false;
  bool release = false;
  bool ended = false;
  bool late_write_taken = true;
  // Blocks without reporting until the test releases it, so the heartbeat stands still for the
  // whole watchdog period.
  auto body = [&](WorkerControl& control) -> std::any {
    std::unique_lock lock(release_mutex);
    started = true;
    released.notify_all();
    released.wait(lock, [&] { return release; });
    // ReportProgress gives no sign that it was dropped; the return value of WriteToRun below shows
    // the refusal.
    control.ReportProgress("late", 7, 10, 0);
    const bool wrote =
        control.WriteToRun([](RunContext& run) { SetVariable(run, "LATE", "written", "Test"); });
    late_write_taken = wrote;
    ended = true;
    released.notify_all();
    return std::string("late result");
  };
  // The clean-up of a worker given up on runs on the main thread, and only for such a worker.
  std::vector<std::thread::id> given_up;
  const auto with_clean_up = [&given_up](WorkerJob job) {
    job.given_up = [&given_up] { given_up.push_back(std::this_thread::get_id()); };
    return job;
  };
  // A run that ends normally first: it leaves a heartbeat behind, which must not save the next
  // worker, and it shows that a finished worker's clean-up isn't called.
  steps.Give(Steps::Step::kFinish);
  WorkerOutcome first =
      runtime.Run(with_clean_up(Job(WorkerKind::kScriptThread, steps.Body("old result"))));
  ASSERT_EQ(std::any_cast<std::string>(first.result), "old result");
  EXPECT_TRUE(given_up.empty());

  bool rolled_back = false;
  runtime.RollbackNative = [&] { rolled_back = true; };
  // Sends the cancel down the other branch, the one that rolls back and stops the run.
  SetVariable(ctx, "ABORTONERROR", "TRUE", "Test");
  // The cancel comes once the worker runs (one given up before it began never runs at all).
  fake.ui.QueueMessage([&] {
    std::unique_lock lock(release_mutex);
    released.wait(lock, [&] { return started; });
  });
  QueueCancel();
  // The period passes without a report, so the tick finds the noted and the current heartbeat
  // equal and gives up on the worker.
  fake.ui.QueueTimePassing(kWatchdogIntervalMs);
  WorkerOutcome outcome = runtime.Run(with_clean_up(Job(WorkerKind::kScriptThread, body)));
  EXPECT_EQ(outcome.end, WorkerEnd::kAbandoned);
  EXPECT_EQ(given_up, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_FALSE(outcome.result.has_value());
  EXPECT_EQ(outcome.cancel, CancelEnd::kStopRun);
  EXPECT_TRUE(rolled_back);
  EXPECT_FALSE(ctx.WorkerActive);

  // The store serves the main thread while the abandoned thread still runs...
  SetVariable(ctx, "AFTER", "usable", "Test");
  EXPECT_EQ(GetVariable(ctx.VariableStore, "AFTER"), "usable");
  const std::string text_before = GetVariable(ctx.VariableStore, "Quib_thProgressText");
  {
    // The body sets `ended` after both of its late writes, so the checks below come after them and
    // not before.
    std::unique_lock lock(release_mutex);
    release = true;
    released.notify_all();
    released.wait(lock, [&] { return ended; });
  }
  // ...and nothing it writes later reaches the run.
  EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_thProgressText"), text_before);
  EXPECT_FALSE(late_write_taken);
  EXPECT_FALSE(VariableExists(ctx.VariableStore, "LATE"));

  // The next worker runs as usual.
  UpdateVariable(ctx, "Quib_IsCancelled", "FALSE", "Test");
  steps.Give(Steps::Step::kFinish);
  WorkerOutcome next = runtime.Run(Job(WorkerKind::kScriptThread, steps.Body("next")));
  EXPECT_EQ(std::any_cast<std::string>(next.result), "next");
}

// A worker given up on that wakes and writes on: nothing reaches the run, and the debug log names
// the first write dropped once, unless the run (its worker runtime) has ended meanwhile.
TEST_F(WorkerRuntimeTest, AGivenUpWorkerNamesItsFirstDroppedWriteOnceWhileTheRunLasts) {
  fake.system_info.windows_nt = false;
  const std::string log = "C:\\TEMP\\setup.log";
  const std::string note = "The run gave up on the worker: the rest of the test's work was dropped";
  for (const bool run_ended : {false, true}) {
    SCOPED_TRACE(run_ended);
    ctx.Log.SetPath(log);
    // Without a fresh log, the note from the first round would be found again in the second.
    fake.file_system.files.erase(log);
    UpdateVariable(ctx, "Quib_IsCancelled", "FALSE", "Test");
    Steps held;
    std::vector<bool> written;
    auto body = [&](WorkerControl& control) -> std::any {
      // The first step proves that the body has begun; a worker revoked before that returns
      // without running it. The second wait holds it until after the revocation.
      held.Next();
      held.Acknowledge();
      // Asleep until the run has given up on it.
      held.Next();
      for (int write = 0; write < 2; ++write) {
        written.push_back(control.WriteOrDrop("the test's work", [](RunContext& run) {
          SetVariable(run, "LATE", "written", "Test");
        }));
      }
      held.Acknowledge();
      return {};
    };
    // A runtime of its own, so that the second round can destroy it while the abandoned thread
    // still runs and the context lives on.
    std::optional<WorkerRuntime> workers(std::in_place, ctx);
    fake.ui.QueueMessage([&] { held.Do(Steps::Step::kReport); });
    QueueCancel();
    fake.ui.QueueTimePassing(kWatchdogIntervalMs);
    ASSERT_EQ(workers->Run(Job(WorkerKind::kScriptThread, body)).end, WorkerEnd::kAbandoned);
    if (run_ended) workers.reset();

    // The step is only a signal here, since the body ignores its value. Do returns once both
    // writes have been tried.
    held.Do(Steps::Step::kReport);
    EXPECT_EQ(written, (std::vector<bool>{false, false}));
    EXPECT_FALSE(VariableExists(ctx.VariableStore, "LATE"));
    const std::string text = fake.file_system.files[log];
    const size_t first = text.find(note);
    // With the runtime alive the note must be there, and the search after it shows it came once.
    // With the runtime gone its destructor has set run_ended, and the log must stay without it.
    EXPECT_EQ(first != std::string::npos, !run_ended) << text;
    if (first != std::string::npos) {
      EXPECT_EQ(text.find(note, first + 1), std::string::npos);
    }
  }
}

TEST_F(WorkerRuntimeTest, ProgramLaunchCancelTakesTheCancelExitCode) {
  SetVariable(ctx, "PROGRESSTEXT", "Running the tool", "Test");
  SetVariable(ctx, "PROGRESS", "40", "Test");
  struct Case {
    const char* name;
    bool finishes_before_tick;
  };
  // In the first round the worker returns in time, yet the exit code is -314 because the cancel
  // outranks the result. In the second it is given up despite a fresh report, since the immediate
  // rule doesn't look at the heartbeat.
  for (const Case& c : {Case{"finishes", true}, Case{"keeps reporting", false}}) {
    SCOPED_TRACE(c.name);
    UpdateVariable(ctx, "Quib_IsCancelled", "FALSE", "Test");
    UpdateVariable(ctx, "ABORTEDONERROR", "FALSE", "Test");
    Steps launch;
    QueueCancel();
    if (c.finishes_before_tick) {
      fake.ui.QueueMessage([&] { launch.Give(Steps::Step::kFinish); });
    } else {
      // Reports do not keep a program launch: the first tick gives up on it.
      fake.ui.QueueMessage([&] {
        launch.Do(Steps::Step::kReport);
        fake.ui.AdvanceTime(kWatchdogIntervalMs);
      });
    }
    WorkerOutcome outcome = runtime.Run(Job(WorkerKind::kRunApp, launch.Body("0")));
    EXPECT_TRUE(outcome.cancel_requested);
    EXPECT_EQ(LaunchExitCode(outcome), kCancelledLaunchExitCode);
    EXPECT_EQ(outcome.end, c.finishes_before_tick ? WorkerEnd::kFinished : WorkerEnd::kAbandoned);
    EXPECT_EQ(GetVariable(ctx.VariableStore, "ABORTEDONERROR"), "TRUE");
    // The abandoned thread is still waiting in Next on `launch`, which ends with this round, so it
    // is sent to its finish first.
    if (!c.finishes_before_tick) {
      launch.Give(Steps::Step::kFinish);
      launch.WaitAcknowledged();
    }
  }
}

TEST_F(WorkerRuntimeTest, ProgramLaunchReportsTheScriptProgressAtEveryPass) {
  SetVariable(ctx, "PROGRESSTEXT", "Running the tool", "Test");
  SetVariable(ctx, "PROGRESS", "40", "Test");
  WorkerOutcome outcome =
      runtime.Run(Job(WorkerKind::kRunApp, [](WorkerControl&) -> std::any { return 3; }));
  EXPECT_EQ(LaunchExitCode(outcome), 3);
  EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_thProgressText"), "Running the tool");
  EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_thProgress"), "40");
}

TEST_F(WorkerRuntimeTest, WorkerThatThrowsHandsTheErrorOver) {
  struct Case {
    const char* name;
    std::function<std::any(WorkerControl&)> body;
    const char* error;
  };
  // The two cases take different handlers: the first keeps the exception's own message, while the
  // thrown 42 isn't a std::exception, so its value is lost and a fixed text takes its place.
  const Case cases[] = {
      {"engine error", [](WorkerControl&) -> std::any { throw std::runtime_error("disk gone"); },
       "disk gone"},
      {"unknown", [](WorkerControl&) -> std::any { throw 42; },
       "The worker ended by an exception of unknown type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkerOutcome outcome = runtime.Run(Job(WorkerKind::kFindAllFilesThread, c.body));
    EXPECT_EQ(outcome.end, WorkerEnd::kFailed);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_FALSE(ctx.WorkerActive);
  }
}

TEST_F(WorkerRuntimeTest, RedirectionIsSwitchedOnTheWorkerThreadOnly) {
  fake.system_info.wow64 = true;
  fake.file_system.redirection_switch = true;
  ctx.Views.PackagePlatform = "x64";
  ctx.SilentMode = true;
  // The same question is asked twice: on the worker inside the body, where the answer must be
  // true, and on the main thread after the run, where it must be false.
  auto body = [this](WorkerControl&) -> std::any { return fake.file_system.RedirectionOff(); };
  WorkerOutcome outcome = runtime.Run(Job(WorkerKind::kFindAllFilesThread, body, true));
  EXPECT_TRUE(std::any_cast<bool>(outcome.result));
  EXPECT_FALSE(fake.file_system.RedirectionOff());
}

TEST(ProgressDelegateTest, MarkersChooseWhatAReportChanges) {
  platform::FakePlatform fake;
  RunContext ctx(fake.Seams());
  SetReservedVariables(ctx);
  fake.clock.tick = 1000;
  fake.clock.tick_step = 5;
  struct Case {
    const char* text;
    int64_t position, max, min;
    const char* progress;
    const char* maximum;
    const char* shown_text;
  };
  // $IGNORE$ takes the numbers 5 and 10 but keeps the text "start". A position of -1 with a
  // maximum of 0 changes only the text. $QUIB$ changes none of the three. The last case is 2 to
  // the power of 32, one more than 32 bits hold, and must come through whole.
  const Case cases[] = {
      {"$IGNORE$", 5, 10, 0, "5", "10", "start"},
      {"C:\\file.txt", -1, 0, 0, "0", "100", "C:\\file.txt"},
      {"$QUIB$", 9, 9, 9, "0", "100", "start"},
      {"big", 4294967296, 4294967296, 0, "4294967296", "4294967296", "big"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case starts from 0, 100 and "start", so a value left alone can be told from one that
    // was written.
    SetVariable(ctx, "Quib_thProgress", "0", "Test");
    SetVariable(ctx, "Quib_thMax", "100", "Test");
    SetVariable(ctx, "Quib_thProgressText", "start", "Test");
    const std::string heartbeat = GetVariable(ctx.VariableStore, "Quib_LastDelegateTick");
    ProgressDelegate(ctx, c.text, c.position, c.max, c.min);
    EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_thProgress"), c.progress);
    EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_thMax"), c.maximum);
    EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_thProgressText"), c.shown_text);
    // Even a report that changes nothing visible counts as a sign of life for the watchdog.
    EXPECT_NE(GetVariable(ctx.VariableStore, "Quib_LastDelegateTick"), heartbeat);
  }
  // A stored maximum that is no number raises even for $QUIB$, which leaves the maximum alone.
  SetVariable(ctx, "Quib_thMax", "lots", "Test");
  EXPECT_THROW(ProgressDelegate(ctx, "$QUIB$", 0, 0, 0), EConvertError);
}

}  // namespace
}  // namespace qex

namespace qex {
namespace {

TEST_F(WorkerRuntimeTest, SynchronizedCallRunsOnTheMainThreadWhileTheWorkerWaits) {
  const std::thread::id main_thread = std::this_thread::get_id();
  std::thread::id call_thread;
  WorkerOutcome outcome =
      runtime.Run(Job(WorkerKind::kNativeThread, [&](WorkerControl& control) -> std::any {
        // The first call proves which thread makes it. The exception of the second leaves the
        // body, so `made` is never returned and the run ends as failed with the message of the
        // call.
        const bool made = control.Synchronize([&] { call_thread = std::this_thread::get_id(); });
        // What the call raises is raised on the worker.
        control.Synchronize([] { throw Exception("no answer"); });
        return made;
      }));
  EXPECT_EQ(call_thread, main_thread);
  EXPECT_EQ(outcome.end, WorkerEnd::kFailed);
  EXPECT_EQ(outcome.error, "no answer");
}

TEST_F(WorkerRuntimeTest, SynchronizedCallOfASilentRunRunsOnTheWorker) {
  ctx.SilentMode = true;
  const std::thread::id main_thread = std::this_thread::get_id();
  std::thread::id call_thread;
  WorkerOutcome outcome =
      runtime.Run(Job(WorkerKind::kNativeThread, [&](WorkerControl& control) -> std::any {
        // The main thread is inside the join and could never answer a request, so waiting for it
        // would block both threads for good.
        return control.Synchronize([&] { call_thread = std::this_thread::get_id(); });
      }));
  EXPECT_TRUE(std::any_cast<bool>(outcome.result));
  EXPECT_NE(call_thread, main_thread);
}

TEST_F(WorkerRuntimeTest, CancelThatStopsTheRunCanStartTheRollbackWorker) {
  ctx.SilentMode = true;
  SetVariable(ctx, "ABORTONERROR", "TRUE", "Test");
  bool rolled_back = false;
  // Starts a worker from inside the cancel handling of another. This works because Run clears
  // running_ before it calls HandleCancel; otherwise the inner Run would throw.
  runtime.RollbackNative = [&] {
    WorkerJob rollback = Job(WorkerKind::kNativeThread, [&](WorkerControl&) -> std::any {
      rolled_back = true;
      return 1;
    });
    // Quib_IsCancelled is still TRUE during the rollback. If the inner run handled the cancel too,
    // it would call RollbackNative again, and so on without end.
    rollback.handle_cancel = false;
    runtime.Run(std::move(rollback));
  };
  WorkerOutcome outcome =
      runtime.Run(Job(WorkerKind::kScriptThread, [](WorkerControl& control) -> std::any {
        // The worker sets the cancel itself, because a silent run handles no message that could do
        // it.
        control.WriteToRun(
            [](RunContext& run) { UpdateVariable(run, "Quib_IsCancelled", "TRUE", "Test"); });
        return 0;
      }));
  EXPECT_EQ(outcome.cancel, CancelEnd::kStopRun);
  EXPECT_TRUE(rolled_back);
  EXPECT_FALSE(ctx.WorkerActive);
}

// Kept by hand: a new WorkerKind has to be added here too, or the loops below pass it by.
constexpr WorkerKind kEveryWorker[] = {
    WorkerKind::kScriptThread, WorkerKind::kFindAllFilesThread,
    WorkerKind::kNativeThread, WorkerKind::kRunApp,
    WorkerKind::kRunAs,        WorkerKind::kDirectExtractMedia,
    WorkerKind::kExtractMedia, WorkerKind::kGrabMedia,
    WorkerKind::kCopyMedia,    WorkerKind::kMSIThread,
};

// The service window knows a timer by its id: two workers sharing one would stop each other's
// watchdog.
TEST(WorkerClassesTest, EachWatchdogTimerBelongsToOneWorker) {
  std::map<int, std::string_view> owners;
  for (WorkerKind kind : kEveryWorker) {
    const WorkerClass& worker = ClassOf(kind);
    // Guards the order of the table: a row in the wrong place would hand this kind another
    // worker's name and watchdog.
    EXPECT_EQ(worker.kind, kind) << worker.name;
    if (!worker.watchdog) continue;
    // On a clash emplace keeps the first entry, so `owner` names the worker that already had the
    // timer.
    const auto [owner, added] = owners.emplace(worker.watchdog->timer_id, worker.name);
    EXPECT_TRUE(added) << worker.name << " shares its watchdog timer with " << owner->second;
  }
}

// A worker run stops no timer of the service window but its own watchdog: a balloon's pause of
// the taskbar progress and the thumb-bar button's retry outlive it.
TEST_F(WorkerRuntimeTest, WorkerRunLeavesTheOtherServiceTimersAlone) {
  const int others[] = {TimerId(ServiceTimer::kBalloon), TimerId(ServiceTimer::kThumbBar)};
  // The list includes kMSIThread, which has no watchdog: its run must not stop a timer at all. No
  // time passes here, so a missing timer means that the run stopped it.
  for (WorkerKind kind : kEveryWorker) {
    SCOPED_TRACE(ClassOf(kind).name);
    for (int id : others) fake.ui.StartTimer(id, 10000, [] {});
    runtime.Run(Job(kind, [](WorkerControl&) -> std::any { return 0; }));
    for (int id : others) EXPECT_TRUE(fake.ui.timers.contains(id)) << id;
  }
}

// The run counts as busy while a worker runs, and once the wait ends, however it ends, as busy
// as before (the media acquisition keeps it busy across its workers).
TEST_F(WorkerRuntimeTest, BusyMarkGoesBackToWhatItWasHoweverTheWaitEnds) {
  struct Case {
    const char* name;
    bool busy_before;
    bool message_loop_fails;
  };
  // The busy mark must return to its earlier value and not simply to false, which is why both
  // endings are tried with the mark set and cleared beforehand.
  const Case cases[] = {
      {"idle, worker finishes", false, false},
      {"busy, worker finishes", true, false},
      {"idle, message loop fails", false, true},
      {"busy, message loop fails", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx.WorkerActive = c.busy_before;
    bool busy_meanwhile = false;
    fake.ui.QueueMessage([&] {
      busy_meanwhile = ctx.WorkerActive;
      // The exception leaves Run from within its wait. On the way out the worker is joined or let
      // go and the busy mark put back, and the next round can start a worker on the same runtime.
      if (c.message_loop_fails) throw std::runtime_error("the message loop failed");
    });
    WorkerJob job = Job(WorkerKind::kFindAllFilesThread,
                        [](WorkerControl&) -> std::any { return std::string("C:\\a.txt"); });
    if (c.message_loop_fails) {
      EXPECT_THROW(runtime.Run(std::move(job)), std::runtime_error);
    } else {
      EXPECT_EQ(runtime.Run(std::move(job)).end, WorkerEnd::kFinished);
    }
    EXPECT_TRUE(busy_meanwhile);
    EXPECT_EQ(ctx.WorkerActive, c.busy_before);
  }
}

}  // namespace
}  // namespace qex
