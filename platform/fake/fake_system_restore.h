#pragma once

#include <vector>

#include "platform/system_restore.h"

namespace platform {

// Records the requests; answers with `answer` (sequence numbers counting from `next_sequence`
// for accepted beginnings) unless the test removes the library.
class FakeSystemRestore : public SystemRestore {
 public:
  bool Available() override { return available; }
  std::optional<RestorePointStatus> SetRestorePoint(const RestorePointRequest& request) override {
    if (!available) return std::nullopt;
    requests.push_back(request);
    RestorePointStatus status = answer;
    if (status.succeeded && status.sequence == 0) status.sequence = next_sequence++;
    return status;
  }
  std::optional<uint32_t> RemoveRestorePoint(uint32_t sequence) override {
    if (!available) return std::nullopt;
    removed.push_back(sequence);
    return remove_result;
  }

  bool available = true;
  RestorePointStatus answer{.succeeded = true};
  int64_t next_sequence = 41;
  uint32_t remove_result = 0;
  std::vector<RestorePointRequest> requests;
  std::vector<uint32_t> removed;
};

}  // namespace platform
