#pragma once

#include "platform/clock.h"

namespace platform {

class Win32Clock : public Clock {
 public:
  LocalTime LocalNow() override;
  uint32_t TickCount() override;
  uint64_t UtcToLocalFileTime(uint64_t utc) override;
};

}  // namespace platform
