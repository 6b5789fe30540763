#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A restore point request as the system takes it.
struct RestorePointRequest {
  uint32_t event_type = 0;
  uint32_t point_type = 0;
  int64_t sequence = 0;
  // At most 64 characters.
  std::string description;
};

// What the system answers to a restore point request.
struct RestorePointStatus {
  bool succeeded = false;
  uint32_t status = 0;
  int64_t sequence = 0;
};

// The system's restore points (srclient.dll, bound when first needed).
class SystemRestore {
 public:
  virtual ~SystemRestore() = default;

  // The library and both of its entry points are there.
  virtual bool Available() = 0;
  // SRSetRestorePointA; nullopt without the library.
  virtual std::optional<RestorePointStatus> SetRestorePoint(const RestorePointRequest& request) = 0;
  // SRRemoveRestorePoint and its result; nullopt without the library.
  virtual std::optional<uint32_t> RemoveRestorePoint(uint32_t sequence) = 0;
};

}  // namespace platform
