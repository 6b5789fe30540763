/*
 * Builds the one catalogue that maps script statements to their handlers and checks. Each
 * statement family declares its own entries into the same local catalogue, which is then handed to
 * the caller by value. Script compilation and the fuzz target look statements up in the result.
 */
#include "setup/statements/built_in_statements.h"

#include "setup/statements/accounts/account_statements.h"
#include "setup/statements/components/component_statements.h"
#include "setup/statements/dialogs/dialog_statements.h"
#include "setup/statements/dotnet/dotnet_statements.h"
#include "setup/statements/files/file_statements.h"
#include "setup/statements/flow/flow_statements.h"
#include "setup/statements/iis/iis_statements.h"
#include "setup/statements/install/install_statements.h"
#include "setup/statements/programs/program_statements.h"
#include "setup/statements/registry/registry_statements.h"
#include "setup/statements/system/system_statements.h"
#include "setup/statements/tasks/task_statements.h"
#include "setup/statements/variables/variable_statements.h"
#include "setup/statements/xml/xml_statements.h"

namespace qex {

// A new family needs its include and its Add call here; without the call its statements are absent
// from the catalogue for each caller.
StatementCatalogue BuiltInStatements() {
  StatementCatalogue catalogue;
  AddFlowStatements(catalogue);
  AddVariableStatements(catalogue);
  AddFileStatements(catalogue);
  AddXmlStatements(catalogue);
  AddRegistryStatements(catalogue);
  AddComponentStatements(catalogue);
  AddDialogStatements(catalogue);
  AddInstallStatements(catalogue);
  AddDotNetStatements(catalogue);
  AddProgramStatements(catalogue);
  AddSystemStatements(catalogue);
  AddAccountStatements(catalogue);
  AddIisStatements(catalogue);
  AddTaskStatements(catalogue);
  return catalogue;
}

}  // namespace qex
