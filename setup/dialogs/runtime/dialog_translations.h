#pragma once

#include <string>

#include "setup/context/run_context.h"
#include "setup/dialogs/runtime/caption_cache.h"

namespace qex {

// The dialog texts of `language` from the support folder: translations.Map (dialog names), the
// translation keys <key name>.mtx (control names) and translations.<language> (texts). No
// language, or a file that cannot be read (written to the debug log), gives empty lists.
DialogTranslations LoadDialogTranslations(RunContext& ctx, const std::string& language);

}  // namespace qex
