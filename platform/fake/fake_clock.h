#pragma once

#include "platform/clock.h"

namespace platform {

// A clock that shows what the test sets.
class FakeClock : public Clock {
 public:
  LocalTime LocalNow() override { return now; }

  LocalTime now{2026, 12, 12, 14, 30, 5, 0};
};

}  // namespace platform
