#pragma once

#include <string>

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// List boxes, check-list boxes and combo boxes, and the folder, file and drive lists and the
// shell list and combo.
void DeclareListControls(ControlClassTable& table);

// A folder control shows the bound value when it is an existing folder.
void LoadBoundFolder(TPoolTemplate& form, TDialogComponent& c, const std::string& value);

}  // namespace qex
