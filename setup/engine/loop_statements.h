#pragma once

#include "setup/engine/statement_table.h"

namespace qex {

// "While", "Wend", "Repeat", "Until", "Break" and "Continue".
void AddLoopStatements(StatementTable& table);

}  // namespace qex
