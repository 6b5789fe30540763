#include "setup/actions/workers/worker_classes.h"

#include <array>

namespace qex {
namespace {

// Timer ids of the service window: one per worker, never two armed at once.
constexpr std::array<WorkerClass, 10> kWorkerClasses{{
    {WorkerKind::kScriptThread, "TScriptThread", "plugTimer", 101, WatchdogRule::kHeartbeat,
     "Cancel at Plug-In Time"},
    {WorkerKind::kFindAllFilesThread, "TFindAllFilesThread", "tfafTimer", 102,
     WatchdogRule::kHeartbeat, "Cancel at Find-Files Time"},
    {WorkerKind::kNativeThread, "TNativeThread", "spoolTimer", 103, WatchdogRule::kHeartbeat,
     "Cancel at Native Engine Time"},
    {WorkerKind::kRunApp, "TRunApp", "traTimer", 104, WatchdogRule::kImmediate,
     "Cancel at Run-Program Time"},
    {WorkerKind::kRunAs, "TRunAs", "traxTimer", 105, WatchdogRule::kImmediate,
     "Cancel at Run-As Time"},
    {WorkerKind::kDirectExtractMedia, "TDirectExtractMedia", "tdemTimer", 106,
     WatchdogRule::kHeartbeat, "Cancel at Extract-7Zip Time"},
    {WorkerKind::kExtractMedia, "TExtractMedia", "thxTimer", 107, WatchdogRule::kHeartbeat, ""},
    {WorkerKind::kGrabMedia, "TGrabMedia", "thyTimer", 108, WatchdogRule::kHeartbeat, ""},
    {WorkerKind::kCopyMedia, "TCopyMedia", "thzTimer", 109, WatchdogRule::kHeartbeat, ""},
    {WorkerKind::kMSIThread, "TMSIThread", "", 110, WatchdogRule::kNone, ""},
}};

}  // namespace

const WorkerClass& ClassOf(WorkerKind kind) { return kWorkerClasses[static_cast<size_t>(kind)]; }

}  // namespace qex
