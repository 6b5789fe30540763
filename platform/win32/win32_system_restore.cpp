/*
 * Creates and removes system restore points through two functions looked up by name in
 * srclient.dll. Both operations call Available first, so the pointers they then use are not null,
 * and nullopt means that a function is absent, not that the system refused.
 */
#include "platform/win32/win32_system_restore.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr size_t kDescriptionChars = 64;

// The system's records, byte-packed as srclient.dll reads them.
#pragma pack(push, 1)
struct RestorePointInfoA {
  DWORD event_type;
  DWORD point_type;
  INT64 sequence;
  CHAR description[kDescriptionChars];
};
struct StateManagerStatus {
  DWORD status;
  INT64 sequence;
};
#pragma pack(pop)

using SetRestorePointA = BOOL(WINAPI*)(RestorePointInfoA*, StateManagerStatus*);
using RemoveRestorePointFunction = DWORD(WINAPI*)(DWORD);

}  // namespace

bool Win32SystemRestore::Available() {
  return srclient_.Get<SetRestorePointA>("SRSetRestorePointA") != nullptr &&
         srclient_.Get<RemoveRestorePointFunction>("SRRemoveRestorePoint") != nullptr;
}

std::optional<RestorePointStatus> Win32SystemRestore::SetRestorePoint(
    const RestorePointRequest& request) {
  if (!Available()) return std::nullopt;
  // Zero-filled, and at most 63 of the 64 description bytes are copied, so the last one stays
  // zero. A 70-byte description loses its last 7.
  RestorePointInfoA info{};
  info.event_type = request.event_type;
  info.point_type = request.point_type;
  info.sequence = request.sequence;
  // Always terminated: the system reads the description up to its zero.
  std::memcpy(info.description, request.description.data(),
              std::min(request.description.size(), kDescriptionChars - 1));
  StateManagerStatus status{};
  const BOOL succeeded = srclient_.Get<SetRestorePointA>("SRSetRestorePointA")(&info, &status);
  // A refusal is still a value: the caller tells it by the success flag and the system's status.
  return RestorePointStatus{succeeded != FALSE, status.status, status.sequence};
}

std::optional<uint32_t> Win32SystemRestore::RemoveRestorePoint(uint32_t sequence) {
  if (!Available()) return std::nullopt;
  return srclient_.Get<RemoveRestorePointFunction>("SRRemoveRestorePoint")(sequence);
}

}  // namespace platform
