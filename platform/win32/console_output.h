#pragma once

#include <string_view>

namespace platform {

// Writes UTF-8 text to the process's standard output: as UTF-16 to a console, as the UTF-8 bytes
// to a file or pipe. False when the process has no standard output or the write fails.
bool WriteStandardOutput(std::string_view utf8);

}  // namespace platform
