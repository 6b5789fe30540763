#pragma once

#include <string>
#include <vector>

#include "platform/locale.h"
#include "setup/dialogs/controls/control_registry.h"
#include "setup/dialogs/controls/edits/edit_mask.h"

namespace qex {

// TEdit, TMaskEdit, TMemo and TRichEdit.
void DeclareEditControls(ControlClassTable& table);

// The files a support-file control shows, in order of preference, and its text when none
// exists. `language` is the run language (empty gives a double dot).
struct SupportFileChoice {
  std::vector<std::string> Files;
  std::string Placeholder;
};
// Readme (Tag 1) or licence (Tag 2) of a memo, or with `rich` of a rich edit.
SupportFileChoice MemoSupportFiles(int tag, bool rich, const std::string& language);

// The edit mask of a masked edit (its EditMask), with the system's date and time separators.
EditMask EditMaskOf(platform::Locale& locale, const TDialogComponent& mask_edit);

}  // namespace qex
