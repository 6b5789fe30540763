#include "setup/integration/games_explorer/games_explorer.h"
#include "setup/statements/tasks/task_statement_handlers.h"
#include "setup/system/wow64_redirection.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

std::string GamesExplorerPath(RunContext& ctx, const std::string& text) {
  return ExpandPath(ctx, ExpandVariables(ctx.VariableStore, text));
}

// Writes the library into the support folder, once per run; whether it was written now is not
// looked at (a failure is in the debug log, and the call after it answers unavailable).
void ExtractGamesExplorerLibrary(RunContext& ctx) {
  ExtractGameUXHelper(ctx, GamesExplorerPath(ctx, "$SUPPORTDIR$"));
}

// 2 for an installation for all users, 3 otherwise; the library gives the values their meaning.
int32_t GamesExplorerScope(RunContext& ctx) {
  const std::string all_users = ExpandVariables(ctx.VariableStore, "$ALLUSERS$");
  return ctx.seams.locale->CompareText(all_users, "TRUE", true) == 0 ? 2 : 3;
}

}  // namespace

// The results of the library are not looked at: they are in the debug log.
void StatementCreateGamesExplorer(ScriptRun& run) {
  const Wow64RedirectionOff redirection_off(run.ctx);
  ExtractGamesExplorerLibrary(run.ctx);
  AddToGamesExplorer(run.ctx, GamesExplorerPath(run.ctx, run.Param(1)),
                     GamesExplorerPath(run.ctx, run.Param(2)), GamesExplorerScope(run.ctx));
}

void StatementDeleteGamesExplorer(ScriptRun& run) {
  const Wow64RedirectionOff redirection_off(run.ctx);
  ExtractGamesExplorerLibrary(run.ctx);
  RemoveFromGamesExplorer(run.ctx, GamesExplorerPath(run.ctx, run.Param(1)));
}

}  // namespace qex
