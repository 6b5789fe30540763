#include "setup/statements/install/install_statements.h"

#include "setup/statements/install/apply_changes.h"
#include "setup/statements/install/install_handlers.h"
#include "setup/statements/install/instance_statements.h"

namespace qex {

void AddInstallStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kInstall;
  catalogue.Declare("Install Files", kFamily, StatementInstallFiles,
                    Check(ValidationRule::kInstallFiles));
  catalogue.Declare("Install Assembly", kFamily, StatementInstallAssembly);
  catalogue.Declare("Install ODBC Driver", kFamily, StatementInstallOdbcDriver);
  catalogue.Declare("Install Service", kFamily, StatementInstallService);
  catalogue.Declare("Write Registry", kFamily, StatementWriteRegistry);
  catalogue.Declare("Delete Registry", kFamily, StatementDeleteRegistry);
  catalogue.Declare("Create File Type", kFamily, StatementCreateFileType);
  catalogue.Declare("Advertised File Type", kFamily, StatementAdvertisedFileType);
  catalogue.Declare("Create Shortcut", kFamily, StatementCreateShortcut);
  catalogue.Declare("Advertised Shortcut", kFamily, StatementAdvertisedShortcut);
  catalogue.Declare("Create Folder", kFamily, StatementCreateFolder);
  catalogue.Declare("Copy/Move Local Files", kFamily, StatementCopyMoveLocalFiles);
  catalogue.Declare("Delete Files", kFamily, StatementDeleteFiles,
                    Check(ValidationRule::kDeleteFiles));
  catalogue.Declare("Edit INI File", kFamily, StatementEditIniFile);
  catalogue.Declare("Control Service", kFamily, StatementControlService);
  catalogue.Declare("Set Environment", kFamily, StatementSetEnvironment);
  catalogue.Declare("Create ODBC DSN", kFamily, StatementCreateOdbcDsn);
  catalogue.Declare("Apply Changes", kFamily, RunApplyChanges, ResultOptional(2));
  catalogue.Declare("Apply Patch", kFamily, RunApplyPatch, ResultOptional(1));
  catalogue.Declare("Transform Instance", kFamily, StatementTransformInstance);
  catalogue.Declare("Is MSI Setup Installed", kFamily, StatementIsMsiSetupInstalled,
                    ResultRequired(2));
  catalogue.Declare("Set 64 Bit Mode", kFamily, StatementSet64BitMode);
}

}  // namespace qex
