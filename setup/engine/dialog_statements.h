#pragma once

#include "setup/engine/statement_catalogue.h"

namespace qex {

// "Display Dialog" and "Hide Dialog" (the dialogs themselves through the host).
void AddDialogStatements(StatementCatalogue& catalogue);

}  // namespace qex
