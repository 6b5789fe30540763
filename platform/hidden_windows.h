#pragma once

#include <memory>

#include "platform/window_handle.h"

namespace platform {

// A hidden window of the calling thread; destroyed with the object, on the same thread.
class HiddenWindow {
 public:
  virtual ~HiddenWindow() = default;
  virtual WindowHandle Handle() const = 0;
};

// Windows that are never shown, and the null message that wakes the thread owning a window.
class HiddenWindows {
 public:
  virtual ~HiddenWindows() = default;

  // nullptr when the window cannot be created.
  virtual std::unique_ptr<HiddenWindow> Create() = 0;
  // Posts a message that does nothing to `window`, so that its thread's wait for messages ends.
  // Nothing for window 0.
  virtual void PostNullMessage(WindowHandle window) = 0;
};

}  // namespace platform
