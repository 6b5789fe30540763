#pragma once

namespace qex {

// How "Display Dialog" shows its dialog. A wizard page is modal and leaves its window as
// DialogWindowHandle, so that the next page is bound while that window stays locked; a dialog
// shown modally outside a Wizard Loop clears DialogWindowHandle; a modeless one becomes it.
enum class DialogDisplayMode { kWizardPage, kModal, kModeless };

// What a displayed dialog answers: a modeless display kDialogResultNotModal, a modal one the
// button that closed it (kDialogResultCustom: a control of the dialog's own, named apart).
// kDialogResultWaiting stands while a modal dialog is on screen without an answer.
enum DialogResult : int {
  kDialogResultWaiting = -1,
  kDialogResultNotModal = 0,
  kDialogResultCancel = 2,
  kDialogResultNext = 6,
  kDialogResultBack = 7,
  kDialogResultCustom = 8,
};

}  // namespace qex
