#pragma once

#include <string>

#include "setup/dialogs/dialog_runtime.h"

namespace qex {

// The executor's side of the wizard dialogs over the dialog runtime: the dialog of a
// "Display Dialog" statement is loaded under the statement's 0-based index as decimal text; a
// dialog shown modally stays prepared until the next one is prepared.
class DialogSequence {
 public:
  explicit DialogSequence(DialogRuntime& runtime) : runtime_(runtime) {}

  // "Display Dialog" (also inside a Wizard Loop, which always shows modally): unprepares the
  // pending dialog, prepares this one and shows it. Modal: the dialog result (6 next, 7 back,
  // 2 cancel, 8 custom with `custom_result` naming the control), DialogWindowHandle 0 and the
  // key pending. Modeless: 0, with the dialog's window as DialogWindowHandle.
  int DisplayDialog(int statement_index, bool modal, std::string& custom_result);
  // "Hide Dialog": hides the dialog on screen; the last displayed dialog becomes pending.
  void HideDialog();
  // A dialog is on screen.
  bool DialogShown() const { return runtime_.CurrentDialog != nullptr; }

 private:
  DialogRuntime& runtime_;
  std::string last_displayed_;
  // Key of the dialog to unprepare before the next one is prepared; empty for none.
  std::string pending_;
};

}  // namespace qex
