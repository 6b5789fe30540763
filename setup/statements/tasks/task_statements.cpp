#include "setup/statements/tasks/task_statements.h"

namespace qex {

void AddTaskStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kTasks;
  catalogue.DeclarePending("Schedule Task", kFamily);
  catalogue.DeclarePending("Delete Scheduled Task", kFamily);
  catalogue.DeclarePending("Create Media Center", kFamily);
  catalogue.DeclarePending("Delete Media Center", kFamily);
  catalogue.DeclarePending("Create Games Explorer", kFamily);
  catalogue.DeclarePending("Delete Games Explorer", kFamily);
}

}  // namespace qex
