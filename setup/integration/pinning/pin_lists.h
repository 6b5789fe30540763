#pragma once

#include <string>
#include <vector>

#include "setup/context/run_context.h"
#include "setup/integration/pinning/pin_shortcut.h"

namespace qex {

// One entry of a pin list, "<shortcut>|<flags>|<alternative shortcut>": a field ends at the first
// "|"; an entry without "|" is a shortcut alone.
struct PinEntry {
  std::string shortcut;
  std::string flags;
  std::string alternative;
};
PinEntry SplitPinEntry(const std::string& line);

// Apply false: unpins every entry of `unpin_list`. Apply true: pins what only `pin_list` holds
// and unpins what only `unpin_list` holds (per shortcut, case ignored, per flag), leaving alone
// what both hold.
void ApplyPinLists(RunContext& ctx, bool apply, const std::vector<std::string>& unpin_list,
                   const std::vector<std::string>& pin_list, const PinProgress& progress);

// The shortcut settings the shortcut statements collected (RunContext::Shortcuts): the
// application ids, the new-install exclusions, then ApplyPinLists. Main thread.
void ApplyShortcutLists(RunContext& ctx, bool apply, const std::vector<std::string>& unpin_list,
                        const std::vector<std::string>& pin_list, const PinProgress& progress);

}  // namespace qex
