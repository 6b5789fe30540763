#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "setup/startup/startup_ui.h"

namespace qex {

// The language chooser as a modal dialog built in memory: a prompt, a drop-down list of the
// languages and OK (the default button, Enter) and Cancel (Escape, the close box). The index
// chosen; nullopt when cancelled.
std::optional<int> ShowLanguageChooser(HWND owner, const std::vector<std::string>& languages,
                                       int selected, const LanguageChooserTexts& texts,
                                       bool windows_xp_or_later);

}  // namespace qex
