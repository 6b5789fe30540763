#pragma once

#include <atomic>

#include "platform/clock.h"

namespace platform {

// A clock that shows what the test sets.
class FakeClock : public Clock {
 public:
  LocalTime LocalNow() override { return now; }
  uint64_t UtcToLocalFileTime(uint64_t utc) override { return utc + local_offset; }

  // Each reading moves the tick on by tick_step, so loops that wait for time to pass end. Worker
  // threads read it too.
  uint32_t TickCount() override { return tick += tick_step; }
  // Waits no real time: the tick count moves on by the time asked for.
  void Sleep(uint32_t milliseconds) override { tick += milliseconds; }

  LocalTime now{2026, 12, 12, 14, 30, 5, 0};
  // Local time minus UTC, in file-time units.
  int64_t local_offset = 0;
  std::atomic<uint32_t> tick = 0;
  std::atomic<uint32_t> tick_step = 0;
};

}  // namespace platform
