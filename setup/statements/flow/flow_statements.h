#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The flow statements: If blocks, loops, "Wizard Loop", "GoTo Label", "Evaluate Expression",
// "Terminate Install" and "Terminate with Exit Code"; "Label", "Comment", "Ignore" and
// "Code Folding Region", which do nothing.
void AddFlowStatements(StatementCatalogue& catalogue);

}  // namespace qex
