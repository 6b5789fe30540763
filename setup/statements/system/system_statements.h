#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// Process, service, reboot, library and system query statements.
void AddSystemStatements(StatementCatalogue& catalogue);

}  // namespace qex
