#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The file, path, INI and text-file statements.
void AddFileStatements(StatementCatalogue& catalogue);

}  // namespace qex
