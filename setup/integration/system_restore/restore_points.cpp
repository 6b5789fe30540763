/*
 * Opens, closes and removes system restore points and names the last recorded status. Opening and
 * closing first check that the library is available, then share one request helper that records
 * the outcome in the run context. The sequence number returned by opening is what the caller
 * passes on to closing or removing.
 */
#include "setup/integration/system_restore/restore_points.h"

#include <optional>

namespace qex {
namespace {

platform::RestorePointStatus Request(RunContext& ctx, uint32_t event_type, uint32_t point_type,
                                     int64_t sequence, const std::string& description) {
  ctx.Restore.LastRestoreStatus = 0;
  const std::optional<platform::RestorePointStatus> status =
      ctx.seams.system_restore->SetRestorePoint({.event_type = event_type,
                                                 .point_type = point_type,
                                                 .sequence = sequence,
                                                 .description = description});
  if (!status) {
    ctx.Restore.LastRestoreStatus = kRestoreApiMissing;
    return {};
  }
  if (!status->succeeded) {
    // A refusal with status 0 would read as success in LastRestoreStatus, so -1 is recorded in its
    // place.
    ctx.Restore.LastRestoreStatus =
        status->status != 0 ? int64_t{status->status} : kRestoreRefusedWithoutStatus;
  }
  return *status;
}

}  // namespace

int64_t BeginRestorePoint(RunContext& ctx, const std::string& description, uint32_t point_type) {
  if (!ctx.seams.system_restore->Available()) {
    ctx.Restore.LastRestoreStatus = kRestoreApiMissing;
    return kRestoreApiMissing;
  }
  // The closing call makes the same choice, so the events pair up: 102 with 103 on Windows NT, 100
  // with 101 elsewhere.
  const uint32_t event_type =
      ctx.seams.system_info->IsWindowsNT() ? kBeginNestedSystemChange : kBeginSystemChange;
  const platform::RestorePointStatus status =
      Request(ctx, event_type, point_type, 0, description.substr(0, kRestoreDescriptionChars));
  // A refused point also returns kRestoreApiMissing; only LastRestoreStatus tells it from a
  // missing library.
  return status.succeeded ? status.sequence : kRestoreApiMissing;
}

bool EndRestorePoint(RunContext& ctx, int64_t sequence, bool cancel) {
  if (!ctx.seams.system_restore->Available()) {
    ctx.Restore.LastRestoreStatus = kRestoreApiMissing;
    return false;
  }
  const uint32_t event_type =
      ctx.seams.system_info->IsWindowsNT() ? kEndNestedSystemChange : kEndSystemChange;
  return Request(ctx, event_type, cancel ? kCancelledOperation : 0, sequence, "").succeeded;
}

// The system's answer goes to the caller alone, while LastRestoreStatus is reset to 0.
int64_t RemoveRestorePoint(RunContext& ctx, uint32_t sequence) {
  ctx.Restore.LastRestoreStatus = 0;
  const std::optional<uint32_t> result = ctx.seams.system_restore->RemoveRestorePoint(sequence);
  return result ? int64_t{*result} : kRestoreApiMissing;
}

std::string GetRestoreStatusName(const RestoreState& restore) {
  switch (restore.LastRestoreStatus) {
    case 0:
      return std::string();
    case 10:
      return "SAFEMODE";
    case 13:
      return "SEQUENCE";
    case 80:
      return "FILERENAME";
    case 112:
      return "DISKFULL";
    case 1058:
      return "DISABLED";
    case 1359:
      return "INTERNAL";
    case 1460:
      return "TIMEOUT";
    case kRestoreApiMissing:
      return "UNINSTALLED";
    // Takes numbers without a name, such as 5, and the -1 of a refusal without a status.
    default:
      return "UNKNOWN";
  }
}

}  // namespace qex
