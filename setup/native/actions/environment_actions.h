#pragma once

#include "setup/native/native_actions.h"

namespace qex {

// "Set Environment" (a user's or the system's environment value set, extended, or removed) and
// the undo of its entries ("Delete Environment").
void AddEnvironmentActions(NativeActionTable& table);

}  // namespace qex
