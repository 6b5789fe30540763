/*
 * Declares the handlers that the statement catalogue calls, each taking the script run as its one
 * argument.
 */
#pragma once

#include "setup/run/script_run.h"

namespace qex {

void StatementCreateGroup(ScriptRun& run);
void StatementDeleteGroup(ScriptRun& run);
void StatementCreateUser(ScriptRun& run);
void StatementDeleteUser(ScriptRun& run);
void StatementCreateShare(ScriptRun& run);
void StatementDeleteShare(ScriptRun& run);
void StatementSetAccessControl(ScriptRun& run);

}  // namespace qex
