#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The statements that run programs, extract archives and search files on a worker. None is built
// yet.
void AddProgramStatements(StatementCatalogue& catalogue);

}  // namespace qex
