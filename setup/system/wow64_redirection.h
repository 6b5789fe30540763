#pragma once

#include <thread>

#include "setup/context/run_context.h"

namespace qex {

// WOW64 file-system redirection of the calling thread, switched off around work for a 64-bit
// package on 64-bit Windows so that the work sees the native system folders. The switch changes
// nothing for a "Win32" package, on 32-bit Windows or where the system lacks it.
//
// Without `force` the pair nests: only the first disable switches off and the matching revert
// switches back. With `force` (worker threads) each call switches. Each thread has its own state.
void DisableWow64Redirection(RunContext& ctx, bool force);
// True when redirection was switched back.
bool RevertWow64Redirection(RunContext& ctx, bool force);

// Forgets the switch state of `thread`, whose redirection ends with it: for a worker thread the
// run gave up on, which can no longer switch back itself. A later thread that gets the same id
// then starts afresh.
void ForgetWow64Redirection(RegistryViewState& views, std::thread::id thread);

// Redirection switched off (without force) for the object's lifetime, also when the work in
// between throws.
class Wow64RedirectionOff {
 public:
  explicit Wow64RedirectionOff(RunContext& ctx) : ctx_(ctx) {
    DisableWow64Redirection(ctx_, false);
  }
  ~Wow64RedirectionOff() { RevertWow64Redirection(ctx_, false); }
  Wow64RedirectionOff(const Wow64RedirectionOff&) = delete;
  Wow64RedirectionOff& operator=(const Wow64RedirectionOff&) = delete;

 private:
  RunContext& ctx_;
};

}  // namespace qex
