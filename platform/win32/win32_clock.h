/*
 * Declares the clock backed by the Windows time functions, with no state of its own.
 */
#pragma once

#include "platform/clock.h"

namespace platform {

class Win32Clock : public Clock {
 public:
  LocalTime LocalNow() override;
  uint64_t UtcToLocalFileTime(uint64_t utc) override;
  uint32_t TickCount() override;
  void Sleep(uint32_t milliseconds) override;
};

}  // namespace platform
