#include "setup/integration/pinning/shortcut_properties.h"

#include "setup/debug_log/debug_log.h"
#include "setup/system/file_checks.h"

namespace qex {
namespace {

// Runs one property write on an existing shortcut when the system can write link properties.
template <typename Write>
void WriteLinkProperty(RunContext& ctx, const std::string& shortcut, const char* what,
                       Write write) {
  platform::ShellPins& shell = *ctx.seams.shell_pins;
  if (!FileExistsAnsi(*ctx.seams.file_system, shortcut) || !shell.LinkPropertiesAvailable()) {
    return;
  }
  std::string error_text;
  if (!write(shell, error_text)) {
    ctx.Log.Write("Shortcut properties: " + std::string(what) + " of " + shortcut +
                  " not written: " + error_text);
  }
}

}  // namespace

void SetShortcutAppId(RunContext& ctx, const std::string& shortcut, const std::string& app_id) {
  WriteLinkProperty(ctx, shortcut, "the application id",
                    [&](platform::ShellPins& shell, std::string& error_text) {
                      return shell.SetLinkText(shortcut, platform::LinkProperty::kAppUserModelId,
                                               app_id, error_text);
                    });
}

void ExcludeShortcutFromNewInstall(RunContext& ctx, const std::string& shortcut) {
  WriteLinkProperty(ctx, shortcut, "the new-install exclusion",
                    [&](platform::ShellPins& shell, std::string& error_text) {
                      return shell.SetLinkFlag(shortcut,
                                               platform::LinkProperty::kExcludeFromShowInNewInstall,
                                               true, error_text);
                    });
}

}  // namespace qex
