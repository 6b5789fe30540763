#pragma once

#include <windows.h>

#include <string_view>

namespace platform::testing {

namespace fault_detail {

__attribute__((noinline)) inline int Descend(int depth) {
  volatile char block[1024];
  block[0] = static_cast<char>(depth);
  if (depth < 0) return block[0];
  return Descend(depth + 1) + block[0];
}

}  // namespace fault_detail

// Test tooling: faults the calling thread the way `kind` says: "access" (a write through a null
// pointer), "divide" (an integer division by zero), "stack" (a recursion without end) or "raise"
// (a non-continuable exception, as languages with exceptions of their own raise). Any other kind
// does nothing.
inline void RaiseFault(std::string_view kind) {
  if (kind == "access") {
    // Volatile, so that the compiler cannot see the null and put a trap in place of the write.
    volatile int* volatile target = nullptr;
    *target = 1;
  } else if (kind == "divide") {
    volatile int zero = 0;
    volatile int quotient = 1 / zero;
    (void)quotient;
  } else if (kind == "stack") {
    fault_detail::Descend(0);
  } else if (kind == "raise") {
    RaiseException(0x0EEDFADE, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  }
}

}  // namespace platform::testing
