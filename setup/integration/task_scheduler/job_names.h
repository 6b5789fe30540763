#pragma once

#include <optional>
#include <string>

namespace qex {

// Name + ".job" unless its extension already is ".job" (any case).
std::string AddJobExtension(const std::string& name);
// The name less ".job" when that is its extension (any case).
std::string RemoveJobExtension(const std::string& name);
// Why a task name cannot name a job file of the tasks folder (a folder part, "..", a character
// a file name cannot hold), or nullopt when it can.
std::optional<std::string> TaskNameFault(const std::string& name);

}  // namespace qex
