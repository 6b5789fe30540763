#pragma once

#include "setup/run/script_run.h"

namespace qex {

// Install statements that fetch the setup's media first.
void StatementInstallFiles(ScriptRun& run);
void StatementInstallAssembly(ScriptRun& run);
void StatementInstallOdbcDriver(ScriptRun& run);
void StatementInstallService(ScriptRun& run);

// Shortcuts and file types.
void StatementCreateShortcut(ScriptRun& run);
void StatementAdvertisedShortcut(ScriptRun& run);
void StatementCreateFileType(ScriptRun& run);
void StatementAdvertisedFileType(ScriptRun& run);

// The other changes to the machine.
void StatementWriteRegistry(ScriptRun& run);
void StatementCreateFolder(ScriptRun& run);
void StatementCopyMoveLocalFiles(ScriptRun& run);
void StatementDeleteFiles(ScriptRun& run);
void StatementEditIniFile(ScriptRun& run);
void StatementControlService(ScriptRun& run);
void StatementSetEnvironment(ScriptRun& run);
void StatementCreateOdbcDsn(ScriptRun& run);

// Acts at once on both install paths.
void StatementDeleteRegistry(ScriptRun& run);

}  // namespace qex
