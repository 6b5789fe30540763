/*
 * Declares the install statements in the catalogue, tying each name used in scripts to its handler
 * and options. The handlers do the work when a script runs; what is settled here is which
 * statements are checked, flagged or given a spool weight. The two local checks look at parameters
 * alone and return either a message, which rejects the statement, or nothing, which accepts it.
 */
#include "setup/statements/install/install_statements.h"

#include "setup/native/native_weights.h"
#include "setup/script/statement_validation.h"
#include "setup/statements/install/apply_changes.h"
#include "setup/statements/install/install_handlers.h"
#include "setup/statements/install/instance_statements.h"
#include "setup/variables/variables.h"

namespace qex {

namespace {

// Parameter 3 is the target folder.
StatementRejection CheckInstallFiles(StatementValidation& statement) {
  // Only an empty folder is rejected; whether the path is valid or exists is not looked at.
  if (!statement.Param(3).empty()) return std::nullopt;
  return "A target folder must be specified for files that are being installed.\r"
         "The value $TARGETDIR$ represents the destination folder chosen by the user.";
}

// Parameters 3 and 4 select the delete modes.
StatementRejection CheckDeleteFiles(StatementValidation& statement) {
  // One mode is enough: TRUE and FALSE passes, FALSE and FALSE is rejected.
  if (!TextToBool(statement.Param(3)) && !TextToBool(statement.Param(4))) {
    return "At least one delete mode must be selected";
  }
  return std::nullopt;
}

}  // namespace

// The names are the ones written in scripts, as in "Delete Registry|1|...", so changing one here
// breaks scripts that use it. Options left out of a declaration keep their defaults.
void AddInstallStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kInstall;
  // This and the next three statements fetch the setup's media first. They carry the native engine
  // flag and no spool weight.
  catalogue.Declare("Install Files", kFamily, StatementInstallFiles,
                    {.check = CheckInstallFiles, .flags = kServedByNativeEngine});
  catalogue.Declare("Install Assembly", kFamily, StatementInstallAssembly,
                    {.flags = kServedByNativeEngine});
  catalogue.Declare("Install ODBC Driver", kFamily, StatementInstallOdbcDriver,
                    {.flags = kServedByNativeEngine});
  catalogue.Declare("Install Service", kFamily, StatementInstallService,
                    {.flags = kServedByNativeEngine});
  catalogue.Declare("Write Registry", kFamily, StatementWriteRegistry,
                    {.spool_weight = kNativeWriteRegistryWeight});
  // Needs no spool weight, as its handler edits the registry directly and queues no native action.
  catalogue.Declare("Delete Registry", kFamily, StatementDeleteRegistry);
  catalogue.Declare("Create File Type", kFamily, StatementCreateFileType,
                    {.spool_weight = kNativeFileTypeWeight});
  // Has its own handler because the installer path queues only the activation and adds ProgId
  // edits, while the native engine creates an ordinary file type.
  catalogue.Declare("Advertised File Type", kFamily, StatementAdvertisedFileType);
  catalogue.Declare("Create Shortcut", kFamily, StatementCreateShortcut,
                    {.spool_weight = kNativeShortcutWeight});
  catalogue.Declare("Advertised Shortcut", kFamily, StatementAdvertisedShortcut);
  catalogue.Declare("Create Folder", kFamily, StatementCreateFolder,
                    {.spool_weight = kNativeCreateFolderWeight});
  catalogue.Declare("Copy/Move Local Files", kFamily, StatementCopyMoveLocalFiles);
  catalogue.Declare("Delete Files", kFamily, StatementDeleteFiles,
                    {.check = CheckDeleteFiles, .spool_weight = kNativeDeleteFilesWeight});
  catalogue.Declare("Edit INI File", kFamily, StatementEditIniFile,
                    {.spool_weight = kNativeEditIniWeight});
  catalogue.Declare("Control Service", kFamily, StatementControlService,
                    {.spool_weight = kNativeControlServiceWeight});
  catalogue.Declare("Set Environment", kFamily, StatementSetEnvironment,
                    {.spool_weight = kNativeSetEnvironmentWeight});
  catalogue.Declare("Create ODBC DSN", kFamily, StatementCreateOdbcDsn,
                    {.spool_weight = kNativeDataSourceWeight});
  catalogue.Declare("Apply Changes", kFamily, RunApplyChanges, {.check = ResultOptional<2>});
  catalogue.Declare("Apply Patch", kFamily, RunApplyPatch, {.check = ResultOptional<1>});
  catalogue.Declare("Transform Instance", kFamily, StatementTransformInstance);
  catalogue.Declare("Is MSI Setup Installed", kFamily, StatementIsMsiSetupInstalled,
                    {.check = ResultRequired<2>});
  // Place matters in a script: Delete Registry picks its registry view by the package platform, so
  // this statement affects only the deletions that run after it.
  catalogue.Declare("Set 64 Bit Mode", kFamily, StatementSet64BitMode);
}

}  // namespace qex
