#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/context/run_context.h"

namespace qex {

// Sizes as the wizard shows them: below 1,048,576 (negative counts too) in bytes, below
// 1,073,741,824 in KB, above in MB (also for gigabytes); digits grouped by three with ",", the
// unit from the message table after a blank. 1,500,000 gives "1,464 KB".
std::string FormatSize(const MessageTable& messages, int64_t bytes);
std::string FormatComponentSize(RunContext& ctx, std::string_view name);
// The size of the selected components less the installed size.
std::string FormatSpaceRequired(RunContext& ctx);
// Free bytes for the user on the drive of TARGETDIR (0 when the query fails, -1 when TARGETDIR
// is empty); the remaining space is that less the required space.
std::string FormatSpaceAvailable(RunContext& ctx);
std::string FormatSpaceRemaining(RunContext& ctx);

}  // namespace qex
