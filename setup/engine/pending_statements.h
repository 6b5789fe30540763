#pragma once

#include "setup/engine/statement_catalogue.h"

namespace qex {

// The statements that this build does not have yet: running one is a runtime error.
void AddPendingStatements(StatementCatalogue& catalogue);

}  // namespace qex
