#pragma once

#include <string>

#include "setup/run/script_run.h"

namespace qex {

// Creates the result variable empty under its upper-cased name when it is not defined yet, then
// writes it (both under the statement's source tag).
void WriteStatementResult(RunContext& ctx, const std::string& name, const std::string& value,
                          const std::string& source);

void StatementGetSystemSettings(ScriptRun& run);
void StatementGetOsOrSpLevel(ScriptRun& run);
void StatementGetFileVersion(ScriptRun& run);
void StatementCheckFileVersion(ScriptRun& run);

void StatementCheckProcess(ScriptRun& run);
void StatementTerminateProcess(ScriptRun& run);
void StatementTerminateProgram(ScriptRun& run);
void StatementCheckService(ScriptRun& run);
void StatementSystemRestore(ScriptRun& run);
void StatementRegisterLibrary(ScriptRun& run);
void StatementRebootComputer(ScriptRun& run);
void StatementRebootAndResume(ScriptRun& run);
void StatementRebootAndLogin(ScriptRun& run);

}  // namespace qex
