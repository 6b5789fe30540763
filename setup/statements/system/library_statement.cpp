/*
 * Handles the Register Library statement: expands the file path, registers or unregisters the
 * library as parameter 2 says, and stores the outcome if a result variable is named.
 */
#include <string>

#include "setup/integration/com_servers/library_registration.h"
#include "setup/statements/system/system_statement_handlers.h"
#include "setup/system/registry_view.h"
#include "setup/system/wow64_redirection.h"
#include "setup/variables/variables.h"

namespace qex {

void StatementRegisterLibrary(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string file = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(1)));
  bool registered = false;
  {
    // Both guards last only for the registration and are gone before the result is written.
    Wow64RedirectionOff redirection(ctx);
    PackageRegistryViewScope view(ctx);
    registered = RegisterLibrary(ctx.seams, ctx.Log, file, TextToBool(run.Param(2)));
  }
  const std::string result = run.Param(3);
  if (!result.empty()) {
    WriteStatementResult(ctx, result, BoolToText(registered), "Register Library Action");
  }
}

}  // namespace qex
