#pragma once

#include <functional>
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

// Takes one from the file's SharedDlls count (in the package's registry view): a count above 0
// is written back; at 0 the value goes, `before_delete` runs (when given; false stops the
// replay) and the file is deleted. A file without a count is left alone. False when the replay
// must stop.
bool UnshareNativeFile(TNativeThread& thread, const std::string& path,
                       const std::function<bool()>& before_delete);

}  // namespace qex
