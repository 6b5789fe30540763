#pragma once

#include "setup/native/native_actions.h"

namespace qex {

// "Install Files": the files of a header of the script's file list into a target folder, with
// attributes, the overwrite rule, only-when-absent, self-registration and SharedDlls counts;
// and the undo kinds "Unregister File" and "Unshare Self Registering File".
void AddInstallFilesActions(NativeActionTable& table);

}  // namespace qex
