#include "setup/engine/executor_prologue.h"

#include "setup/engine/debug_log.h"
#include "setup/engine/statement_params.h"
#include "setup/engine/text.h"

namespace qex {

bool RunPrologue(ScriptRun& run) {
  // Labels of commented statements count too: a GoTo may land on one and run on after it.
  for (int index = 0; index < run.StatementCount(); ++index) {
    if (run.Name(index) != "Label") continue;
    const std::string name = GetStatementParam(run.ctx.Script.ParameterLists, run.Id(index), 1);
    run.labels.emplace(AsciiUpperCase(name), index);
  }
  WriteDebugLog(run.ctx, "    <quib>");
  return true;
}

}  // namespace qex
