#pragma once

#include <optional>
#include <string_view>

namespace qex {

// The workers that run long operations while the main thread keeps the wizard alive.
enum class WorkerKind {
  kScriptThread,
  kFindAllFilesThread,
  kNativeThread,
  kRunApp,
  kRunAs,
  kDirectExtractMedia,
  kExtractMedia,
  kGrabMedia,
  kCopyMedia,
  kMSIThread,
};

// What a watchdog tick does once the user asked to cancel: give up on a worker only when it did
// not report for a whole period, or at the first tick (program launches).
enum class WatchdogRule {
  kHeartbeat,
  kImmediate,
};

// A worker's watchdog: its timer on the service window (each worker has its own, from
// kServiceTimers) and what a tick does.
struct Watchdog {
  int timer_id;
  WatchdogRule rule;
};

// One worker class: its name, its watchdog (none: the worker stops on its own once it sees the
// cancel), and the source tag that ABORTEDONERROR gets after a cancel (empty: the starter ends a
// cancel with an error instead).
struct WorkerClass {
  WorkerKind kind;
  std::string_view name;
  std::optional<Watchdog> watchdog;
  std::string_view cancel_source;
};

// The watchdog's period after a cancel request.
inline constexpr unsigned kWatchdogIntervalMs = 5000;

const WorkerClass& ClassOf(WorkerKind kind);

// Program launches report the script's own progress while they wait and take -314 as the exit
// code of a cancelled run.
inline bool IsProgramLaunch(WorkerKind kind) {
  return kind == WorkerKind::kRunApp || kind == WorkerKind::kRunAs;
}

}  // namespace qex
