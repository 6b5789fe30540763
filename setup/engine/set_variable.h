#pragma once

#include "setup/engine/statement_catalogue.h"

namespace qex {

// Separates the variable name of "Set Variable" from its persist flag.
inline constexpr char kPersistSeparator[] = "$QUIB$QUIB$";

// "Set Variable".
void AddSetVariableStatement(StatementCatalogue& catalogue);

}  // namespace qex
