/*
 * Declares the handlers that the task catalogue entries point to; each reads its parameters from
 * the run it is given.
 */
#pragma once

#include "setup/run/script_run.h"

namespace qex {

void StatementScheduleTask(ScriptRun& run);
void StatementDeleteScheduledTask(ScriptRun& run);
void StatementCreateMediaCenter(ScriptRun& run);
void StatementDeleteMediaCenter(ScriptRun& run);
void StatementCreateGamesExplorer(ScriptRun& run);
void StatementDeleteGamesExplorer(ScriptRun& run);

}  // namespace qex
