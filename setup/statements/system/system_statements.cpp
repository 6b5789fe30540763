#include "setup/statements/system/system_statements.h"

namespace qex {

void AddSystemStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kSystem;
  catalogue.DeclarePending("Check Process", kFamily, ResultRequired(2));
  catalogue.DeclarePending("Terminate Process", kFamily, ResultOptional(2));
  catalogue.DeclarePending("Terminate Program", kFamily);
  catalogue.DeclarePending("Check Service", kFamily, ResultRequired(3));
  catalogue.DeclarePending("System Restore", kFamily, Check(ValidationRule::kSystemRestore));
  catalogue.DeclarePending("Register Library", kFamily, ResultOptional(3));
  catalogue.DeclarePending("Reboot Computer", kFamily);
  catalogue.DeclarePending("Reboot and Resume", kFamily);
  catalogue.DeclarePending("Reboot and Login", kFamily);
  catalogue.DeclarePending("Get System Settings", kFamily, ResultRequired(1));
  catalogue.DeclarePending("Get OS or SP Level", kFamily, ResultRequired(1));
  catalogue.DeclarePending("Get File Version", kFamily, ResultRequired(2));
  catalogue.DeclarePending("Check File Version", kFamily, ResultRequired(1));
}

}  // namespace qex
