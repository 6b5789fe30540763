#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The variable and text statements.
void AddVariableStatements(StatementCatalogue& catalogue);

}  // namespace qex
