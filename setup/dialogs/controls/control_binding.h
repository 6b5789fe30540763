#pragma once

#include <string>

#include "setup/dialogs/host/pool_template.h"

namespace qex {

// Tag 2-6 labels show the selected feature's description, size, space required, available and
// remaining (through DialogRuntime::FeatureInfo; empty when that fails or is not set).
void UpdateFeatureInfoLabels(TPoolTemplate& form);

// Gives the focus to the form's direct children whose tab order follows the sender's.
void FocusNextControl(TPoolTemplate& form, TDialogComponent& sender);

// The folder edits and the Tag-100 edits whose bound variable names a control of the form get
// folder completion.
bool WantsFolderAutoComplete(TPoolTemplate& form, TDialogComponent& control);

}  // namespace qex
