#pragma once

#include <cstdint>

namespace platform {

// A moment on the local wall clock.
struct LocalTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// The time of day as the engine reads it.
class Clock {
 public:
  virtual ~Clock() = default;

  virtual LocalTime LocalNow() = 0;
  // A file time (100 ns units since 1601, UTC) on the local wall clock, still as a file time.
  virtual uint64_t UtcToLocalFileTime(uint64_t utc) = 0;
  // Milliseconds since the system started, wrapping after 49.7 days (GetTickCount).
  virtual uint32_t TickCount() = 0;
  // Lets the calling thread wait (the tick count moves on meanwhile).
  virtual void Sleep(uint32_t milliseconds) = 0;
};

}  // namespace platform
