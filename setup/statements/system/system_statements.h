#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// Process, service, reboot, library and system query statements. None is built yet.
void AddSystemStatements(StatementCatalogue& catalogue);

}  // namespace qex
