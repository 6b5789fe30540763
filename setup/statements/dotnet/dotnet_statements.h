#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The statements that run the .NET Framework's tools. None is built yet.
void AddDotNetStatements(StatementCatalogue& catalogue);

}  // namespace qex
