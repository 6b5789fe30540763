#pragma once

#include <optional>
#include <string_view>

#include "setup/run/script_run.h"

namespace qex {

// Messages are pumped once every this many steps of a scan.
inline constexpr int kLoopScanPumpSteps = 313;

// From statement `from`, steps one statement at a time forward (or back) to the first statement
// named `target` ("While", "Wend", "Repeat" or "Until") that is not inside a nested loop: a While
// or Repeat met going forward is passed over up to its own Wend or Until, a Wend or Until met
// going back up to its own While or Repeat. Commented statements are passed over and not counted
// as steps. If blocks are not considered. nullopt when the scan leaves the script.
std::optional<int> FindLoopPartner(ScriptRun& run, int from, bool forward, std::string_view target);

// FindLoopPartner; a missing partner raises Exception naming the statement sought.
int MoveToLoopPartner(ScriptRun& run, int from, bool forward, std::string_view target);

}  // namespace qex
