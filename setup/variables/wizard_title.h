#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// " - Kestrova Wizard": what follows the product title in a window title.
std::string GetWizardTitleSuffix();

// The title of every engine window and message box: the product title alone when the title flag
// is set, else the product title with the suffix ("Kestrova Wizard" alone without a title).
std::string GetWizardTitle(const RunContext& ctx);

// Takes the product title from TITLE and the title flag from QUIBLOGO ("TRUE" in any case).
void RefreshWizardTitle(RunContext& ctx);

}  // namespace qex
