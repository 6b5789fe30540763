/*
 * Fills a statement catalogue with the system statements, tying the name a script uses to its
 * handler and, where a result variable is involved, to a check of the parameter that names it.
 * Nothing is executed here: the handlers are only stored, to be called when a script runs. A check
 * answers with a rejection, or with an empty optional when the statement is acceptable.
 */
#include "setup/statements/system/system_statements.h"

#include "setup/script/statement_validation.h"
#include "setup/statements/system/system_statement_handlers.h"
#include "setup/variables/variables.h"

namespace qex {

namespace {

// A restore point that is begun (parameter 1) keeps its sequence number in parameter 3.
StatementRejection CheckSystemRestore(StatementValidation& statement) {
  // When parameter 1 does not read as true there is no sequence number to keep, so parameter 3 may
  // be empty.
  if (TextToBool(statement.Param(1))) return statement.RequireResult(3);
  return std::nullopt;
}

}  // namespace

void AddSystemStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kSystem;
  // The template number is the index of the parameter that names the result variable, so it must
  // follow the parameter order the handler reads.
  catalogue.Declare("Check Process", kFamily, StatementCheckProcess, {.check = ResultRequired<2>});
  catalogue.Declare("Terminate Process", kFamily, StatementTerminateProcess,
                    {.check = ResultOptional<2>});
  catalogue.Declare("Terminate Program", kFamily, StatementTerminateProgram);
  catalogue.Declare("Check Service", kFamily, StatementCheckService, {.check = ResultRequired<3>});
  // The need for a result depends on parameter 1 here, which a fixed ResultRequired<3> could not
  // express.
  catalogue.Declare("System Restore", kFamily, StatementSystemRestore,
                    {.check = CheckSystemRestore});
  catalogue.Declare("Register Library", kFamily, StatementRegisterLibrary,
                    {.check = ResultOptional<3>});
  catalogue.Declare("Reboot Computer", kFamily, StatementRebootComputer);
  catalogue.Declare("Reboot and Resume", kFamily, StatementRebootAndResume);
  catalogue.Declare("Reboot and Login", kFamily, StatementRebootAndLogin);
  catalogue.Declare("Get System Settings", kFamily, StatementGetSystemSettings,
                    {.check = ResultRequired<1>});
  catalogue.Declare("Get OS or SP Level", kFamily, StatementGetOsOrSpLevel,
                    {.check = ResultRequired<1>});
  catalogue.Declare("Get File Version", kFamily, StatementGetFileVersion,
                    {.check = ResultRequired<2>});
  catalogue.Declare("Check File Version", kFamily, StatementCheckFileVersion,
                    {.check = ResultRequired<1>});
}

}  // namespace qex
