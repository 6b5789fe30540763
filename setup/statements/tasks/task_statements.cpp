/*
 * Registers the task statements in a catalogue, pairing the name written in a script with the
 * handler that runs it.
 */
#include "setup/statements/tasks/task_statements.h"

#include "setup/statements/tasks/task_statement_handlers.h"

namespace qex {

void AddTaskStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kTasks;
  // No entry here carries a check, because these handlers write no result variable whose name
  // would have to be required.
  catalogue.Declare("Schedule Task", kFamily, StatementScheduleTask);
  catalogue.Declare("Delete Scheduled Task", kFamily, StatementDeleteScheduledTask);
  catalogue.Declare("Create Media Center", kFamily, StatementCreateMediaCenter);
  catalogue.Declare("Delete Media Center", kFamily, StatementDeleteMediaCenter);
  catalogue.Declare("Create Games Explorer", kFamily, StatementCreateGamesExplorer);
  catalogue.Declare("Delete Games Explorer", kFamily, StatementDeleteGamesExplorer);
}

}  // namespace qex
