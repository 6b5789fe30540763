#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The file, path, INI and text-file statements. None is built yet.
void AddFileStatements(StatementCatalogue& catalogue);

}  // namespace qex
