#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The IIS statements: web sites, virtual folders and metabase properties through
// setup/integration/iis.
void AddIisStatements(StatementCatalogue& catalogue);

}  // namespace qex
