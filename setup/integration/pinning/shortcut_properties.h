#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The taskbar's application id of an existing shortcut file, written into the link's property
// store. Failures go to the debug log, never further.
void SetShortcutAppId(RunContext& ctx, const std::string& shortcut, const std::string& app_id);

// Keeps an existing shortcut file out of the Start menu's highlight of newly installed programs.
void ExcludeShortcutFromNewInstall(RunContext& ctx, const std::string& shortcut);

}  // namespace qex
