#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "platform/registry.h"
#include "setup/debug_log/debug_log.h"
#include "setup/statements/install/install_handlers.h"
#include "setup/statements/install/install_steps.h"
#include "setup/system/delete_registry_key64.h"
#include "setup/system/registry_keys.h"
#include "setup/system/registry_view.h"
#include "setup/text/number_text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

void Log(DebugLog& log, const std::string& text) { log.Write("Delete Registry: " + text); }

// The key, or the value of parameter 3 in it, in the package's registry view.
void DeleteInPackageView(RunContext& ctx, const InstallParams& params, platform::RootKey root,
                         const std::string& key) {
  PackageRegistryViewScope view(ctx);
  uint32_t error = platform::kErrorSuccess;
  if (!TextToBool(params.Raw(4))) {
    if (!RegRemoveValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, key, params.Path(3),
                        error)) {
      Log(ctx.Log, key + " value not deleted (error " + std::to_string(error) + ")");
    }
    return;
  }
  // A 32-bit setup reaches the 64-bit keys of a 64-bit package only through the parent key.
  const bool deleted =
      IsWow64(*ctx.seams.system_info) && ctx.Views.PackagePlatform != "Win32"
          ? DeleteRegistryKey64(*ctx.seams.registry, root, key)
          : RegRemoveKeyTree(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, key, error);
  if (!deleted) Log(ctx.Log, key + " not deleted (error " + std::to_string(error) + ")");
}

}  // namespace

// Acts at once on both install paths and never fails the run: a missing key or value or a refused
// deletion leaves the machine as it was. A root number outside 0-4 and a key path that names the
// root itself delete nothing, so that a mistyped parameter never wipes a whole root.
void StatementDeleteRegistry(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const InstallParams params(run);
  try {
    const std::optional<int32_t> root = ParseDecimal32(params.Raw(1));
    if (!root || *root < 0 || *root > 4) {
      Log(ctx.Log, "no registry root " + params.Raw(1));
      return;
    }
    std::string key = params.Path(2);
    while (!key.empty() && key.back() == '\\') key.pop_back();
    if (key.empty()) {
      Log(ctx.Log, "no key given");
      return;
    }
    DeleteInPackageView(ctx, params, static_cast<platform::RootKey>(*root), key);
  } catch (const std::exception& error) {
    Log(ctx.Log, error.what());
  }
}

}  // namespace qex
