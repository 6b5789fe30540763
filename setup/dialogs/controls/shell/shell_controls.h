#pragma once

#include "platform/shell_namespace.h"
#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// TPTShellTree, TPTShellList and TPTShellCombo.
void DeclareShellControls(ControlClassTable& table);

// A folder chosen in a shell tree or combo, or opened in a shell list: the control shows it and
// fires its change (a list its folder change).
void ChooseShellFolder(TPoolTemplate& form, TDialogComponent& control,
                       const platform::ShellItem& folder);
// An item selected in a shell list (a file, or a folder not opened): its path, and the list's
// change.
void SelectShellItem(TPoolTemplate& form, TDialogComponent& shell_list,
                     const platform::ShellItem& item);

}  // namespace qex
