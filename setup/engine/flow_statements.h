#pragma once

#include "setup/engine/statement_table.h"

namespace qex {

// "Wizard Loop", "GoTo Label", "Evaluate Expression", "Terminate Install" and
// "Terminate with Exit Code".
void AddFlowStatements(StatementTable& table);

}  // namespace qex
