#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/context/run_context.h"

namespace qex {

// The lines of a text file as a string list loads them; nullopt when it cannot be read.
std::optional<std::vector<std::string>> ReadTextFileLines(RunContext& ctx,
                                                          const std::string& file_name);

}  // namespace qex
