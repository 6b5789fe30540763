/*
 * Declares the restore point operations backed by srclient.dll; its two functions must both be
 * present for either operation to be tried.
 */
#pragma once

#include "platform/system_restore.h"
#include "platform/win32/lazy_library.h"

namespace platform {

class Win32SystemRestore : public SystemRestore {
 public:
  bool Available() override;
  std::optional<RestorePointStatus> SetRestorePoint(const RestorePointRequest& request) override;
  std::optional<uint32_t> RemoveRestorePoint(uint32_t sequence) override;

 private:
  LazyLibrary srclient_{"srclient.dll"};
};

}  // namespace platform
