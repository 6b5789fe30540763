#pragma once

#include <string>

#include "setup/native/native_thread.h"

namespace qex {

// Performs another action inside the current one ("Create Folder" for a missing folder, the
// registry writes of an action): it adds no progress, and the current action's mode,
// description, flags and registry view are back afterwards. False when the nested action stopped.
bool PerformNestedAction(TNativeThread& thread, const std::string& action,
                         const std::string& description);

// The nested "Create Folder" for `folder`.
bool CreateFolderNested(TNativeThread& thread, const std::string& folder);

}  // namespace qex
