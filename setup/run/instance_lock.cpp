#include "setup/run/instance_lock.h"

#include <cstdint>

#include "platform/error_codes.h"

namespace qex {
namespace {

// How long a refused marker is tried again: far longer than a file's deletion takes once the
// last handle to it closes.
constexpr uint32_t kRefusedMarkerWaitMs = 2000;
constexpr uint32_t kRefusedMarkerRetryMs = 50;

}  // namespace

std::unique_ptr<platform::InstanceLock> TakeInstanceLock(platform::FileSystem& fs,
                                                         platform::Clock& clock, DebugLog& log,
                                                         const std::string& marker) {
  const uint32_t start = clock.TickCount();
  for (;;) {
    platform::InstanceLockAttempt attempt = fs.LockInstance(marker);
    if (attempt.lock != nullptr) return std::move(attempt.lock);
    // Another run has it open.
    if (attempt.error == platform::kErrorSharingViolation) return nullptr;
    if (attempt.error != platform::kErrorAccessDenied ||
        clock.TickCount() - start >= kRefusedMarkerWaitMs) {
      log.Write("The single-instance marker " + marker + " cannot be taken (error " +
                std::to_string(attempt.error) + ")");
      return nullptr;
    }
    clock.Sleep(kRefusedMarkerRetryMs);
  }
}

}  // namespace qex
