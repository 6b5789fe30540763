#include "setup/engine/built_in_statements.h"

#include "setup/engine/dialog_statements.h"
#include "setup/engine/flow_statements.h"
#include "setup/engine/if_blocks.h"
#include "setup/engine/loop_statements.h"
#include "setup/engine/pending_statements.h"
#include "setup/engine/registry_statements.h"
#include "setup/engine/set_variable.h"

namespace qex {

StatementCatalogue BuiltInStatements() {
  StatementCatalogue catalogue;
  AddIfStatements(catalogue);
  AddLoopStatements(catalogue);
  AddFlowStatements(catalogue);
  AddDialogStatements(catalogue);
  AddSetVariableStatement(catalogue);
  AddRegistryStatements(catalogue);
  AddPendingStatements(catalogue);
  return catalogue;
}

}  // namespace qex
