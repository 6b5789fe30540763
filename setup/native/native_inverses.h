#pragma once

#include <string>

#include "setup/native/native_actions.h"
#include "setup/native/native_undo.h"

namespace qex {

// Adds the inverse kinds the engine undoes itself: "Delete Registry", "Delete File", "Delete
// Folder", "Unshare File" and the kinds that put back what a change replaced ("Restore
// Registry", "Restore File").
void AddEngineInverses(NativeActionTable& table);

// Deletes a file as the undo steps do: normal attributes, delete; a file in use is renamed or
// deleted at the next restart (which then is needed). A missing file counts as deleted.
StepEnd DeleteNativeFile(TNativeThread& thread, const std::string& path);

}  // namespace qex
