#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The statements that run programs, extract archives and search files on a worker, and the
// recursive deletion of a search's results.
void AddProgramStatements(StatementCatalogue& catalogue);

}  // namespace qex
