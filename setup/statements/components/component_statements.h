#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The component statements ("Define Component", "Delete Component", "Get Component Space",
// "Get Component State", "Set Component State", "Set Component Space", "Set Component Choice",
// "Set Component Visibility") and "Save Feature Selections" and "Load Feature Selections". The
// component name (parameter 1) is taken in the run language and expanded.
void AddComponentStatements(StatementCatalogue& catalogue);

}  // namespace qex
