#pragma once

#include <string>

#include "platform/access_control.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

// Shares a folder on a computer (empty: this one) to everyone, without a limit on users. A share
// the system refuses goes to the debug log with its name and the status; the setup goes on.
void CreateShare(platform::AccessControl& access_control, DebugLog& log,
                 const std::string& computer, const platform::ShareDefinition& share);
// Looks the share up and deletes it; a share that is not found or not deleted goes to the debug
// log with its name and the status.
void DeleteShare(platform::AccessControl& access_control, DebugLog& log,
                 const std::string& computer, const std::string& name);

}  // namespace qex
