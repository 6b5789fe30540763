#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/processes.h"

namespace qex {

inline constexpr uint32_t kErrorInsufficientBuffer = 122;

// The full path of a module (nullptr: the program), as its 8.3 short form when the ANSI path
// cannot hold it. A path longer than `size` is cut to `size` characters and
// kErrorInsufficientBuffer returned; otherwise the result is the path's length.
uint32_t GetModuleFileNameSafe(const platform::Platform& seams, platform::ModuleHandle module,
                               std::string& buffer, uint32_t size);
// Argument `index` of the command line; 0 is the program's path. Empty past the last argument.
std::string ParamStrSafe(const platform::Platform& seams, int index);

}  // namespace qex
