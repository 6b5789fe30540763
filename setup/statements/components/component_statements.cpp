#include "setup/statements/components/component_statements.h"

namespace qex {

void AddComponentStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kComponents;
  catalogue.DeclarePending("Define Component", kFamily);
  catalogue.DeclarePending("Delete Component", kFamily);
  catalogue.DeclarePending("Get Component Space", kFamily, ResultRequired(2));
  catalogue.DeclarePending("Get Component State", kFamily, ResultRequired(2));
  catalogue.DeclarePending("Set Component State", kFamily);
  catalogue.DeclarePending("Set Component Space", kFamily);
  catalogue.DeclarePending("Set Component Choice", kFamily);
  catalogue.DeclarePending("Set Component Visibility", kFamily);
  catalogue.DeclarePending("Save Feature Selections", kFamily);
  catalogue.DeclarePending("Load Feature Selections", kFamily);
}

}  // namespace qex
