#pragma once

#include <cstdint>
#include <string>

#include "setup/context/run_context.h"

namespace qex {

// Restore points around an installation. Each call records its outcome in
// RunContext::Restore.LastRestoreStatus: 0 on success, the system's status on failure, and
// kRestoreApiMissing where the system has no restore point library.
inline constexpr int64_t kRestoreApiMissing = 2147483647;
// Recorded when the system refuses a point without a status in its record: a failure of unknown
// cause ("UNKNOWN"), never taken for success.
inline constexpr int64_t kRestoreRefusedWithoutStatus = -1;
inline constexpr uint32_t kBeginSystemChange = 100;
inline constexpr uint32_t kEndSystemChange = 101;
inline constexpr uint32_t kBeginNestedSystemChange = 102;
inline constexpr uint32_t kEndNestedSystemChange = 103;
inline constexpr uint32_t kCancelledOperation = 13;
// Characters of a description that reach the system.
inline constexpr size_t kRestoreDescriptionChars = 64;

// Opens a point; its sequence number, or kRestoreApiMissing on failure.
int64_t BeginRestorePoint(RunContext& ctx, const std::string& description, uint32_t point_type);
// Closes a point, cancelled (the system then drops it) or not. True on success.
bool EndRestorePoint(RunContext& ctx, int64_t sequence, bool cancel);
// Removes a point; the system's answer, or kRestoreApiMissing without the library.
int64_t RemoveRestorePoint(RunContext& ctx, uint32_t sequence);
// LastRestoreStatus by name: empty for success, "DISABLED", "UNINSTALLED", ..., "UNKNOWN".
std::string GetRestoreStatusName(const RestoreState& restore);

}  // namespace qex
