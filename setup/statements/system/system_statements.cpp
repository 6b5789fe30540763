#include "setup/statements/system/system_statements.h"

#include "setup/statements/system/system_statement_handlers.h"

namespace qex {

void AddSystemStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kSystem;
  catalogue.Declare("Check Process", kFamily, StatementCheckProcess, ResultRequired(2));
  catalogue.Declare("Terminate Process", kFamily, StatementTerminateProcess, ResultOptional(2));
  catalogue.Declare("Terminate Program", kFamily, StatementTerminateProgram);
  catalogue.Declare("Check Service", kFamily, StatementCheckService, ResultRequired(3));
  catalogue.Declare("System Restore", kFamily, StatementSystemRestore,
                    Check(ValidationRule::kSystemRestore));
  catalogue.Declare("Register Library", kFamily, StatementRegisterLibrary, ResultOptional(3));
  catalogue.Declare("Reboot Computer", kFamily, StatementRebootComputer);
  catalogue.Declare("Reboot and Resume", kFamily, StatementRebootAndResume);
  catalogue.Declare("Reboot and Login", kFamily, StatementRebootAndLogin);
  catalogue.Declare("Get System Settings", kFamily, StatementGetSystemSettings, ResultRequired(1));
  catalogue.Declare("Get OS or SP Level", kFamily, StatementGetOsOrSpLevel, ResultRequired(1));
  catalogue.Declare("Get File Version", kFamily, StatementGetFileVersion, ResultRequired(2));
  catalogue.Declare("Check File Version", kFamily, StatementCheckFileVersion, ResultRequired(1));
}

}  // namespace qex
