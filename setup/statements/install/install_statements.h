#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The install statements of both install paths (to the native install engine or queued for the
// Windows Installer), Apply Changes, patches and instances.
void AddInstallStatements(StatementCatalogue& catalogue);

}  // namespace qex
