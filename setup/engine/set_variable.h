#pragma once

#include "setup/engine/statement_table.h"

namespace qex {

// Separates the variable name of "Set Variable" from its persist flag.
inline constexpr char kPersistSeparator[] = "$QUIB$QUIB$";

// "Set Variable".
void AddSetVariableStatement(StatementTable& table);

}  // namespace qex
