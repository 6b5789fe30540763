#pragma once

#include "setup/native/native_actions.h"

namespace qex {

// "Create Shortcut": a shell link (.lnk) in a folder, made when missing.
void AddShortcutActions(NativeActionTable& table);

}  // namespace qex
