#pragma once

#include "setup/native/native_actions.h"

namespace qex {

// "Create Folder" (with every missing parent; undo removes the levels it made while they are
// empty) and "Delete Files" (the files of a folder that match a mask; no undo).
void AddFolderActions(NativeActionTable& table);

}  // namespace qex
