#pragma once

#include <cstdint>

#include "setup/context/run_context.h"

namespace qex {

// The timers of the service window that belong to the tray and the taskbar button (the
// workers' watchdogs take 101-109).
// Ends the taskbar's progress pause of a balloon.
inline constexpr int kBalloonTimerId = 110;
// Gives the dialog window its thumb-bar button (again 314 ms later while that fails).
inline constexpr int kThumbBarTimerId = 111;
inline constexpr uint32_t kThumbBarRetryMs = 314;

// Shows the run's tray icon with the value of TITLE as its tooltip. A refusal of the shell is
// written to the debug log; nothing else depends on the icon.
void ShowTrayIcon(RunContext& ctx);
// Hides the run's tray icon when it is shown; a refusal is written to the debug log.
void HideTrayIcon(RunContext& ctx);

}  // namespace qex
