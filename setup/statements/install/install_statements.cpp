#include "setup/statements/install/install_statements.h"

#include "setup/statements/install/apply_changes.h"

namespace qex {

void AddInstallStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kInstall;
  catalogue.DeclarePending("Install Files", kFamily, Check(ValidationRule::kInstallFiles));
  catalogue.DeclarePending("Install Assembly", kFamily);
  catalogue.DeclarePending("Install ODBC Driver", kFamily);
  catalogue.DeclarePending("Install Service", kFamily);
  catalogue.DeclarePending("Write Registry", kFamily);
  catalogue.DeclarePending("Delete Registry", kFamily);
  catalogue.DeclarePending("Create File Type", kFamily);
  catalogue.DeclarePending("Advertised File Type", kFamily);
  catalogue.DeclarePending("Create Shortcut", kFamily);
  catalogue.DeclarePending("Advertised Shortcut", kFamily);
  catalogue.DeclarePending("Create Folder", kFamily);
  catalogue.DeclarePending("Copy/Move Local Files", kFamily);
  catalogue.DeclarePending("Delete Files", kFamily, Check(ValidationRule::kDeleteFiles));
  catalogue.DeclarePending("Edit INI File", kFamily);
  catalogue.DeclarePending("Control Service", kFamily);
  catalogue.DeclarePending("Set Environment", kFamily);
  catalogue.DeclarePending("Create ODBC DSN", kFamily);
  catalogue.Declare("Apply Changes", kFamily, RunApplyChanges, ResultOptional(2));
  catalogue.DeclarePending("Apply Patch", kFamily, ResultOptional(1));
  catalogue.DeclarePending("Transform Instance", kFamily);
  catalogue.DeclarePending("Is MSI Setup Installed", kFamily, ResultRequired(2));
  catalogue.DeclarePending("Set 64 Bit Mode", kFamily);
}

}  // namespace qex
