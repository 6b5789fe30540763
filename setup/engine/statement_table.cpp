/*
 * Keeps the script's built-in statements in one name-to-handler map, which the statement groups
 * fill in turn and the caller then owns and can extend.
 */
#include "setup/engine/statement_table.h"

#include "setup/engine/dialog_statements.h"
#include "setup/engine/flow_statements.h"
#include "setup/engine/if_blocks.h"
#include "setup/engine/loop_statements.h"
#include "setup/engine/set_variable.h"

namespace qex {

void StatementTable::Add(std::string name, StatementHandler handler) {
  // Adding a name again replaces its handler without an error.
  handlers_[std::move(name)] = handler;
}

StatementHandler StatementTable::Find(std::string_view name) const {
  auto found = handlers_.find(std::string(name));
  return found == handlers_.end() ? nullptr : found->second;
}

StatementTable CoreStatements() {
  StatementTable table;
  AddIfStatements(table);
  AddLoopStatements(table);
  AddFlowStatements(table);
  AddDialogStatements(table);
  AddSetVariableStatement(table);
  return table;
}

}  // namespace qex
