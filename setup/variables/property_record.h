#pragma once

#include <set>
#include <string>
#include <vector>

#include "setup/context/run_context.h"

namespace qex {

// The installer property record as the engine cache keeps it for later runs (<base>.par): lines
// of alternating property names and values.

// The lines to save: the value of a property marked secret protected for this machine (the pair
// left out when the system cannot protect it: a later run's script sets it again).
std::vector<std::string> SavedPropertyRecord(RunContext& ctx,
                                             const std::vector<std::string>& record);

// The record read back from saved lines: protected values in clear again, their names marked
// secret for this run; a pair whose value does not read back on this machine is left out.
std::vector<std::string> LoadedPropertyRecord(RunContext& ctx,
                                              const std::vector<std::string>& lines);

// The non-empty values that the run's record holds for the properties marked secret.
std::set<std::string> SecretPropertyValues(const RunContext& ctx);

}  // namespace qex
