#pragma once

#include "setup/native/native_actions.h"

namespace qex {

// "Copy/Move Local Files": the files of a local folder that match a mask (with subfolders when
// asked) copied or moved into a target folder, optionally under a new name. Undo deletes a copy
// and moves a moved file back to where it came from.
void AddLocalFilesActions(NativeActionTable& table);

}  // namespace qex
