#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// Account, share and access-control statements. None is built yet.
void AddAccountStatements(StatementCatalogue& catalogue);

}  // namespace qex
