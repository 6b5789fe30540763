#pragma once

namespace qex {

// How "Display Dialog" shows its dialog. A wizard page is modal and leaves its window as
// DialogWindowHandle, so that the next page is bound while that window stays locked; a dialog
// shown modally outside a Wizard Loop clears DialogWindowHandle; a modeless one becomes it.
enum class DialogDisplayMode { kWizardPage, kModal, kModeless };

}  // namespace qex
