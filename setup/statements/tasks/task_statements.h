#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// Scheduled task, Media Center and Games Explorer statements.
void AddTaskStatements(StatementCatalogue& catalogue);

}  // namespace qex
