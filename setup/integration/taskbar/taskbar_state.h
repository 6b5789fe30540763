#pragma once

#include "setup/context/progress_pause.h"
#include "setup/context/run_context.h"

namespace qex {

// The taskbar button of the dialog window (Windows 7 and later). Both calls remember their
// arguments; with `restore` they show the remembered state again (a recreated dialog does).
// Failures are ignored.

// Shows the engine's overlay icon, described by TITLE, or clears it.
void SetTaskbarOverlayIcon(RunContext& ctx, bool show, bool restore);
// Pauses the progress (PROGRESSMODE "PAUSE", or "ERROR" with `as_error`) or resumes the mode
// saved when the pause began; the button's progress state follows PROGRESSMODE.
void SetProgressPause(RunContext& ctx, bool pause, bool as_error, bool restore);
// The taskbar progress paused (as an error with `as_error`) for the life of the returned scope.
ProgressPause PauseTaskbarProgress(RunContext& ctx, bool as_error);

}  // namespace qex
