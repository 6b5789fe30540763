#pragma once

#include "setup/native/native_actions.h"

namespace qex {

// "Control Service" (start, stop, or stop and delete a service) and the undo of a created
// service ("Delete Service").
void AddServiceActions(NativeActionTable& table);

}  // namespace qex
