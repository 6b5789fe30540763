#pragma once

#include <cstdint>

#include "setup/context/run_context.h"

namespace qex {

// The period of the thumb-bar button's timer (ServiceTimer::kThumbBar) while adding the button
// fails.
inline constexpr uint32_t kThumbBarRetryMs = 314;

// Shows the run's tray icon with the value of TITLE as its tooltip. A refusal of the shell is
// written to the debug log; nothing else depends on the icon.
void ShowTrayIcon(RunContext& ctx);
// Hides the run's tray icon when it is shown; a refusal is written to the debug log.
void HideTrayIcon(platform::TrayIcon& tray, DebugLog& log);

}  // namespace qex
