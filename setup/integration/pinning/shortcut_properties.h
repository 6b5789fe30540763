#pragma once

#include <string>

#include "platform/platform.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

// The taskbar's application id of an existing shortcut file, written into the link's property
// store. Failures go to the debug log, never further.
void SetShortcutAppId(const platform::Platform& seams, DebugLog& log, const std::string& shortcut,
                      const std::string& app_id);

// Keeps an existing shortcut file out of the Start menu's highlight of newly installed programs.
void ExcludeShortcutFromNewInstall(const platform::Platform& seams, DebugLog& log,
                                   const std::string& shortcut);

}  // namespace qex
