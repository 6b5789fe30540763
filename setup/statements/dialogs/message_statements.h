#pragma once

#include "setup/run/script_run.h"

namespace qex {

// "MessageBox": a modal message box owned by the dialog on screen; the button pressed goes to
// the result variable. Nothing in silent mode.
void StatementMessageBox(ScriptRun& run);
// "MessageBalloon": a balloon at the run's tray icon; the taskbar's progress pauses while it
// shows. Nothing in silent mode.
void StatementMessageBalloon(ScriptRun& run);
// "System Tray": minimizes the wizard into the tray, shows the tray icon, restores the wizard,
// removes the icon (four switches, in that order).
void StatementSystemTray(ScriptRun& run);

}  // namespace qex
