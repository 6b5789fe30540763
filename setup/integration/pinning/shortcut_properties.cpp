/*
 * Writes two shell properties into shortcut files, the taskbar's application id and the exclusion
 * from the new-install highlight. Both public functions hand a small write callback to one helper,
 * which decides whether to write at all and logs a failure.
 */
#include "setup/integration/pinning/shortcut_properties.h"

#include "setup/debug_log/debug_log.h"
#include "setup/system/file_checks.h"

namespace qex {
namespace {

// Runs one property write on an existing shortcut when the system can write link properties.
template <typename Write>
void WriteLinkProperty(const platform::Platform& seams, DebugLog& log, const std::string& shortcut,
                       const char* what, Write write) {
  platform::ShellPins& shell = *seams.shell_pins;
  // A missing file or a system without link properties is a normal case, so it returns without a
  // log line. Only an attempted write can produce one.
  if (!FileExistsAnsi(*seams.file_system, shortcut) || !shell.LinkPropertiesAvailable()) {
    return;
  }
  std::string error_text;
  if (!write(shell, error_text)) {
    log.Write("Shortcut properties: " + std::string(what) + " of " + shortcut +
              " not written: " + error_text);
  }
}

}  // namespace

void SetShortcutAppId(const platform::Platform& seams, DebugLog& log, const std::string& shortcut,
                      const std::string& app_id) {
  // The callback captures by reference, which holds because the helper calls it before returning
  // and does not keep it.
  WriteLinkProperty(seams, log, shortcut, "the application id",
                    [&](platform::ShellPins& shell, std::string& error_text) {
                      return shell.SetLinkText(shortcut, platform::LinkProperty::kAppUserModelId,
                                               app_id, error_text);
                    });
}

void ExcludeShortcutFromNewInstall(const platform::Platform& seams, DebugLog& log,
                                   const std::string& shortcut) {
  WriteLinkProperty(seams, log, shortcut, "the new-install exclusion",
                    [&](platform::ShellPins& shell, std::string& error_text) {
                      return shell.SetLinkFlag(shortcut,
                                               platform::LinkProperty::kExcludeFromShowInNewInstall,
                                               true, error_text);
                    });
}

}  // namespace qex
