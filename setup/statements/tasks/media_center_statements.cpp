/*
 * Turns the parameters of the two Media Center statements into calls that create or delete an
 * entry under its application id. Variables are filled in when the statement runs, and the program
 * and image also go through path expansion. Neither handler passes a result back to the script.
 */
#include "setup/integration/media_center/media_center.h"
#include "setup/statements/tasks/task_statement_handlers.h"
#include "setup/translations/localize_param.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

std::string MediaCenterExpanded(ScriptRun& run, int index) {
  return ExpandVariables(run.ctx.VariableStore, run.Param(index));
}

std::string MediaCenterPath(ScriptRun& run, int index) {
  return ExpandPath(run.ctx, MediaCenterExpanded(run, index));
}

// The title: in the run language (as the statement's first localized text), then expanded.
std::string MediaCenterTitle(ScriptRun& run) {
  std::string title = run.Param(5);
  // Localizing comes before expansion so that variables inside a translated title are filled in
  // too; without a run language the typed text is used.
  if (!run.language.empty()) title = LocalizeParam(run.ctx, title, run.StatementId(), 1);
  return ExpandVariables(run.ctx.VariableStore, title);
}

}  // namespace

void StatementCreateMediaCenter(ScriptRun& run) {
  CreateMediaCenterEntry(run.ctx, {.AppId = MediaCenterExpanded(run, 4),
                                   .Title = MediaCenterTitle(run),
                                   .Run = MediaCenterPath(run, 1),
                                   .Context = MediaCenterExpanded(run, 2),
                                   .ImageUrl = MediaCenterPath(run, 3)});
}

void StatementDeleteMediaCenter(ScriptRun& run) {
  DeleteMediaCenterEntry(run.ctx, MediaCenterExpanded(run, 1));
}

}  // namespace qex
