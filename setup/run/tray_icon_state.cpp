/*
 * Shows and hides the tray icon through the platform's interface, turning a refusal into a
 * debug-log line so that the caller carries on.
 */
#include "setup/run/tray_icon_state.h"

#include "setup/debug_log/debug_log.h"
#include "setup/variables/variables.h"

namespace qex {

void ShowTrayIcon(RunContext& ctx) {
  if (!ctx.seams.tray_icon->Show(GetVariable(ctx.VariableStore, "TITLE"))) {
    ctx.Log.Write("The tray icon could not be shown.");
  }
}

void HideTrayIcon(platform::TrayIcon& tray, DebugLog& log) {
  if (tray.Visible() && !tray.Hide()) log.Write("The tray icon could not be hidden.");
}

}  // namespace qex
