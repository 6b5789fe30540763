#pragma once

#include "setup/engine/statement_catalogue.h"

namespace qex {

// The variable and text statements.
void AddVariableStatements(StatementCatalogue& catalogue);

}  // namespace qex
