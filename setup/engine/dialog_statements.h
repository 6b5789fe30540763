#pragma once

#include "setup/engine/statement_table.h"

namespace qex {

// "Display Dialog" and "Hide Dialog" (the dialogs themselves through the host).
void AddDialogStatements(StatementTable& table);

}  // namespace qex
