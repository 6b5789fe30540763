#pragma once

#include "setup/native/native_actions.h"

namespace qex {

// "Install ODBC Driver" (its files, then the driver's registration with its usage count) and
// "Create ODBC DSN", with their undo kinds "Delete ODBC Driver" and "Remove ODBC DSN".
void AddOdbcActions(NativeActionTable& table);

}  // namespace qex
