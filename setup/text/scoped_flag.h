#pragma once

#include <utility>

namespace qex {

// Raises a flag for the life of the scope and gives it back the value it had on every way out,
// an exception included: a flag raised around work that can fail never stays raised.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag), previous_(std::exchange(flag, true)) {}
  ~ScopedFlag() { flag_ = previous_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

}  // namespace qex
