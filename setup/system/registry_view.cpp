/*
 * Chooses the registry view bits from two inputs, whether the process runs under WOW64 and the
 * package's platform text, and stores them in the run context for later registry calls.
 */
#include "setup/system/registry_view.h"

#include "platform/registry.h"

namespace qex {

bool IsWow64(platform::SystemInfo& info) { return info.IsWow64(); }

void UsePackageRegistryView(RunContext& ctx) {
  if (!IsWow64(*ctx.seams.system_info)) {
    ctx.Views.RegistryViewFlag = 0;
  } else if (ctx.Views.PackagePlatform == "Win32") {
    ctx.Views.RegistryViewFlag = platform::kKeyWow64_32Key;
  } else {
    ctx.Views.RegistryViewFlag = platform::kKeyWow64_64Key;
  }
}

void UseDefaultRegistryView(RunContext& ctx) {
  ctx.Views.RegistryViewFlag = IsWow64(*ctx.seams.system_info) ? platform::kKeyWow64_32Key : 0;
}

}  // namespace qex
