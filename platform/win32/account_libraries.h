#pragma once

#include "platform/win32/bound_function.h"
#include "platform/win32/lazy_library.h"
#include "platform/win32/sid_text.h"

namespace platform {

// netapi32.dll and advapi32.dll as the account and access-control seams bind them: by name on
// the first call of each function, a missing library or function thrown as MissingSystemFunction.
class AccountLibraries {
 public:
  template <typename Function>
  Function Net(const char* name) {
    return BoundFunction<Function>(netapi32_, "netapi32.dll", name);
  }
  template <typename Function>
  Function Advapi(const char* name) {
    return BoundFunction<Function>(sids_.advapi32(), "advapi32.dll", name);
  }
  SidTexts& sids() { return sids_; }

 private:
  LazyLibrary netapi32_{"netapi32.dll"};
  SidTexts sids_;
};

}  // namespace platform
