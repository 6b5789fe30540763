#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The install statements of both install paths, Apply Changes, patches and instances. None is built
// yet.
void AddInstallStatements(StatementCatalogue& catalogue);

}  // namespace qex
