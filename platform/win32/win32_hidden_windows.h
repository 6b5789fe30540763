/*
 * Declares the Windows implementation of HiddenWindows, which keeps no state between calls.
 */
#pragma once

#include "platform/hidden_windows.h"

namespace platform {

class Win32HiddenWindows : public HiddenWindows {
 public:
  std::unique_ptr<HiddenWindow> Create() override;
  void PostNullMessage(WindowHandle window) override;
};

}  // namespace platform
