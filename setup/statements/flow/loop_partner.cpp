#include "setup/statements/flow/loop_partner.h"

#include <string>
#include <vector>

#include "setup/text/exceptions.h"

namespace qex {
namespace {

// The statement that closes (going forward) or opens (going back) the loop that `name` starts
// (or ends); empty for a statement that is no such loop statement.
std::string_view NestedPartner(std::string_view name, bool forward) {
  if (forward) {
    if (name == "While") return "Wend";
    if (name == "Repeat") return "Until";
  } else {
    if (name == "Wend") return "While";
    if (name == "Until") return "Repeat";
  }
  return {};
}

}  // namespace

std::optional<int> FindLoopPartner(ScriptRun& run, int from, bool forward,
                                   std::string_view target) {
  const int step = forward ? 1 : -1;
  // The partners sought of the nested loops being passed over, innermost last.
  std::vector<std::string_view> nested;
  int steps = 0;
  for (int index = from + step; index >= 0 && index < run.StatementCount(); index += step) {
    if (run.IsCommented(index)) continue;
    if (++steps % kLoopScanPumpSteps == 0) run.host.Dialogs().ProcessMessages();
    const std::string_view name = run.Name(index);
    if (nested.empty() && name == target) return index;
    if (!nested.empty() && name == nested.back()) {
      nested.pop_back();
    } else if (std::string_view partner = NestedPartner(name, forward); !partner.empty()) {
      nested.push_back(partner);
    }
  }
  return std::nullopt;
}

int MoveToLoopPartner(ScriptRun& run, int from, bool forward, std::string_view target) {
  if (auto found = FindLoopPartner(run, from, forward, target)) return *found;
  throw Exception("No matching \"" + std::string(target) + "\" found for this loop statement");
}

}  // namespace qex
