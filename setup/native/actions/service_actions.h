#pragma once

#include "setup/native/native_actions.h"

namespace qex {

// "Install Service" (its files, then the service), "Control Service" (start, stop, or stop and
// delete a service) and the undo of a created service ("Delete Service": stop, then delete).
void AddServiceActions(NativeActionTable& table);

}  // namespace qex
