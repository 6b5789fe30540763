#pragma once

#include "setup/run/script_run.h"

namespace qex {

// Finds the setup's sources before "Apply Changes" or "Apply Patch" applies: the package file in
// the installed product's folder (cache mode 3) or in the data folder. When they are missing
// from a maintenance run that needs them, the user is asked for their folder (one test and no
// question in a silent run); an accepted folder becomes the source root. False when the sources
// are needed and were not found.
bool LocateSetupSources(ScriptRun& run, bool patch, bool install);

// The installed product's folder: the folder of its uninstall command (by TITLE, under
// HKEY_LOCAL_MACHINE for ALLUSERS and on Windows 9x, else HKEY_CURRENT_USER), replaced by the
// /p= folder when the command line gives one; empty when there is none.
std::string InstalledSetupFolder(RunContext& ctx);

// The folder of the installed product's uninstall command, with a trailing backslash: the quoted
// program path when it is quoted, else the whole command; empty when there is none.
std::string InstalledFolderOf(const std::string& uninstall_command);

}  // namespace qex
