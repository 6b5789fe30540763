#pragma once

#include "platform/windows_version.h"

namespace platform {

// The family the test sets; by default the NT family.
class FakeWindowsVersion : public WindowsVersion {
 public:
  bool IsWindowsNT() override { return windows_nt; }

  bool windows_nt = true;
};

}  // namespace platform
