#pragma once

#include <cstdint>

namespace qex {

// Ends the process at once with the exit code: thrown where the setup program stops without
// the start-up's tail and caught by the program entry, which returns the code. It derives from
// no exception class, so that no error guard on the way takes it for an error.
struct EProcessExit {
  int32_t code;
};

}  // namespace qex
