#pragma once

#include "setup/engine/statement_table.h"

namespace qex {

// Dialog results that steer a wizard loop.
inline constexpr int kDialogNext = 6;
inline constexpr int kDialogBack = 7;
inline constexpr int kDialogCancel = 2;

// "Wizard Loop", "Display Dialog" (the dialog itself through the host), "GoTo Label",
// "Evaluate Expression", "Terminate Install" and "Terminate with Exit Code".
void AddFlowStatements(StatementTable& table);

}  // namespace qex
