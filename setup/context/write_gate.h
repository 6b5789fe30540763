#pragma once

#include <functional>

namespace qex {

// Makes one write into the run (a file placed with its log line, a folder made) on behalf of a
// worker; false when it was not made because the run gave up on the worker, which ends that
// worker's work. Empty: every write is made at once.
using WriteGate = std::function<bool(const std::function<void()>& write)>;

// Makes `write` through `gate` (at once when there is none); false when it was dropped.
inline bool WriteThrough(const WriteGate& gate, const std::function<void()>& write) {
  if (gate) return gate(write);
  write();
  return true;
}

}  // namespace qex
