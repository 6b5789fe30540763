#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "setup/context/run_context.h"

namespace qex {

// Progress of the shell work: the verb looked at, its number, the range.
using PinProgress = std::function<void(const std::string& text, int64_t position, int64_t minimum,
                                       int64_t maximum)>;

// The targets of one pin flag set.
struct PinTargets {
  bool taskbar = false;        // "7", Windows 6.1 and later
  bool start_menu = false;     // "X", Windows 5.1 and later
  bool app_shortcuts = false;  // "8", the application-shortcuts folder of Windows 6.2 and later
};

// The current user's Quick Launch folder with a trailing backslash; empty when the shell's folder
// list has no application data folder.
std::string GetQuickLaunchFolder(platform::Registry& registry, uint32_t view_flag);

// Pins (or unpins) a shortcut file to the targets Windows has. The application-shortcuts copy is
// made by the engine; the taskbar and the Start menu only through the shell's own verbs. When
// the shell offers no verb for a target and `alternative` exists, the alternative shortcut is
// pinned instead and the shell's pinned copies are renamed after `shortcut`. Main thread; what
// the shell cannot do is written to the debug log, never raised.
void PinShortcut(RunContext& ctx, const std::string& shortcut, const std::string& alternative,
                 PinTargets targets, bool pin, const PinProgress& progress);

}  // namespace qex
