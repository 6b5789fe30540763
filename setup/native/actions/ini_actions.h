#pragma once

#include "setup/native/native_actions.h"

namespace qex {

// "Edit INI File" (set, set when absent, remove, and the list operations on one key) and the
// undo of its entries ("Remove INI Entry").
void AddIniActions(NativeActionTable& table);

}  // namespace qex
