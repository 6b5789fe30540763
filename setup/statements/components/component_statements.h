#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The component and feature-selection statements. None is built yet.
void AddComponentStatements(StatementCatalogue& catalogue);

}  // namespace qex
