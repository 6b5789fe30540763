#pragma once

#include "setup/context/run_context.h"

namespace qex {

// The registry view flag (`RunContext::Views.RegistryViewFlag`): the view bits every registry
// access of the engine adds to its access mask. It holds the default view from start-up on and
// switches to the package's view around the work that needs it.

// True when the process is a 32-bit process on 64-bit Windows.
bool IsWow64(platform::SystemInfo& info);
// 0 on 32-bit Windows; the 32-bit view for a "Win32" package, else the 64-bit view.
void UsePackageRegistryView(RunContext& ctx);
// The 32-bit view on 64-bit Windows, else 0.
void UseDefaultRegistryView(RunContext& ctx);

// The package's view for the object's lifetime, the default view afterwards (also when the work
// in between throws).
class PackageRegistryViewScope {
 public:
  explicit PackageRegistryViewScope(RunContext& ctx) : ctx_(ctx) { UsePackageRegistryView(ctx_); }
  PackageRegistryViewScope(const PackageRegistryViewScope&) = delete;
  PackageRegistryViewScope& operator=(const PackageRegistryViewScope&) = delete;
  ~PackageRegistryViewScope() { UseDefaultRegistryView(ctx_); }

 private:
  RunContext& ctx_;
};

}  // namespace qex
