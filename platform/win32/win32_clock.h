#pragma once

#include "platform/clock.h"

namespace platform {

class Win32Clock : public Clock {
 public:
  LocalTime LocalNow() override;
};

}  // namespace platform
