#pragma once

#include <string>

#include "setup/dialogs/pool_template.h"

namespace qex {

// The files a support-file control shows, in order of preference, and its text when none
// exists. `language` is the run language (empty gives a double dot).
struct SupportFileChoice {
  std::vector<std::string> Files;
  std::string Placeholder;
};
// Readme (Tag 1) or licence (Tag 2) of a memo, or with `rich` of a rich edit.
SupportFileChoice MemoSupportFiles(int tag, bool rich, const std::string& language);

// Tag 2-6 labels show the selected feature's description, size, space required, available and
// remaining (through DialogRuntime::FeatureInfo; empty when that fails or is not set).
void UpdateFeatureInfoLabels(TPoolTemplate& form);

// Gives the focus to the form's direct children whose tab order follows the sender's.
void FocusNextControl(TPoolTemplate& form, TDialogComponent& sender);

// The folder edits and the Tag-100 edits whose bound variable names a control of the form get
// folder completion.
bool WantsFolderAutoComplete(TPoolTemplate& form, TDialogComponent& control);

}  // namespace qex
