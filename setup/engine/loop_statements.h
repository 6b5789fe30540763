#pragma once

#include "setup/engine/statement_catalogue.h"

namespace qex {

// "While", "Wend", "Repeat", "Until", "Break" and "Continue".
void AddLoopStatements(StatementCatalogue& catalogue);

}  // namespace qex
