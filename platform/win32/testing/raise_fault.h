#pragma once

#include <windows.h>

#include <string_view>

namespace platform::testing {

namespace fault_detail {

// Each call hands its block to the next, so that every frame stays on the stack.
__attribute__((noinline)) inline int Descend(volatile char* previous) {
  volatile char block[1024];
  block[0] = previous[0];
  // Never: the first block holds 0.
  if (block[0] == 1) return 0;
  return Descend(block) + block[1];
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
    // Both volatile: the compiler turns a constant divided by a number into comparisons.
    volatile int numerator = 7;
    volatile int zero = 0;
    volatile int quotient = numerator / zero;
    (void)quotient;
  } else if (kind == "stack") {
    volatile char start = 0;
    fault_detail::Descend(&start);
  } else if (kind == "raise") {
    RaiseException(0x0EEDFADE, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  }
}

}  // namespace platform::testing
