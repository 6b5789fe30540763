#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The IIS statements. None is built yet.
void AddIisStatements(StatementCatalogue& catalogue);

}  // namespace qex
