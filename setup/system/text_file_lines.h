#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace qex {

// The lines of a text file as a string list loads them; nullopt when it cannot be read.
std::optional<std::vector<std::string>> ReadTextFileLines(platform::FileSystem& file_system,
                                                          const std::string& file_name);

}  // namespace qex
