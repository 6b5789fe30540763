#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// Account, share and access-control statements: they act at once and report nothing to the
// script; what fails goes to the debug log.
void AddAccountStatements(StatementCatalogue& catalogue);

}  // namespace qex
