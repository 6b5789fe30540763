#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The answer of "Get System Settings" to a question (0 to 89); empty for any other number.
// Truth values are "TRUE" and "FALSE". Question 59 asks IIS on the machine named by IISHOST.
std::string SystemSettingAnswer(RunContext& ctx, int question);

// The Windows edition name of "Get OS or SP Level" ("XP", "SEVEN", "98SE", ..., "UNKNOWN").
std::string WindowsEditionName(platform::SystemInfo& info);

}  // namespace qex
