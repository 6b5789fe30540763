/*
 * Keeps the fixed facts about each worker kind: its name, the timer and rule of its watchdog, and
 * the tag that marks a cancel as its doing. ClassOf picks a row by using the enum's value as the
 * index.
 */
#include "setup/actions/workers/worker_classes.h"

#include <array>

#include "setup/context/service_timers.h"

namespace qex {
namespace {

consteval Watchdog HeartbeatWatchdog(ServiceTimer timer) {
  return {TimerId(timer), WatchdogRule::kHeartbeat};
}
consteval Watchdog ImmediateWatchdog(ServiceTimer timer) {
  return {TimerId(timer), WatchdogRule::kImmediate};
}

// The rows have to stand in the order of WorkerKind, because the lookup never compares a row's own
// kind: kRunApp has the value 3 and so must be the fourth row. A kind without a row would be read
// past the end of the array.
constexpr std::array<WorkerClass, 10> kWorkerClasses{{
    {WorkerKind::kScriptThread, "TScriptThread", HeartbeatWatchdog(ServiceTimer::kPlugIn),
     "Cancel at Plug-In Time"},
    {WorkerKind::kFindAllFilesThread, "TFindAllFilesThread",
     HeartbeatWatchdog(ServiceTimer::kFindAllFiles), "Cancel at Find-Files Time"},
    {WorkerKind::kNativeThread, "TNativeThread", HeartbeatWatchdog(ServiceTimer::kSpool),
     "Cancel at Native Engine Time"},
    {WorkerKind::kRunApp, "TRunApp", ImmediateWatchdog(ServiceTimer::kRunApp),
     "Cancel at Run-Program Time"},
    {WorkerKind::kRunAs, "TRunAs", ImmediateWatchdog(ServiceTimer::kRunAs),
     "Cancel at Run-As Time"},
    {WorkerKind::kDirectExtractMedia, "TDirectExtractMedia",
     HeartbeatWatchdog(ServiceTimer::kDirectExtractMedia), "Cancel at Extract-7Zip Time"},
    {WorkerKind::kExtractMedia, "TExtractMedia", HeartbeatWatchdog(ServiceTimer::kExtractMedia),
     ""},
    {WorkerKind::kGrabMedia, "TGrabMedia", HeartbeatWatchdog(ServiceTimer::kGrabMedia), ""},
    {WorkerKind::kCopyMedia, "TCopyMedia", HeartbeatWatchdog(ServiceTimer::kCopyMedia), ""},
    // No watchdog: Windows Installer must be let finish its rollback.
    {WorkerKind::kMSIThread, "TMSIThread", std::nullopt, ""},
}};

}  // namespace

const WorkerClass& ClassOf(WorkerKind kind) { return kWorkerClasses[static_cast<size_t>(kind)]; }

}  // namespace qex
