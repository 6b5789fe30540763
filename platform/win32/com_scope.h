#pragma once

#include <objbase.h>

namespace platform {

// COM initialized on the calling thread as a single-threaded apartment while this lives (unless
// the thread already is, in another mode: then nothing is undone).
class ComScope {
 public:
  explicit ComScope(DWORD extra_flags = 0)
      : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | extra_flags))) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (initialized_) CoUninitialize();
  }

 private:
  bool initialized_;
};

}  // namespace platform
