#pragma once

#include <string>

#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/run/dialog_display_mode.h"

namespace qex {

// The executor's side of the wizard dialogs over the dialog runtime: the dialog of a
// "Display Dialog" statement is loaded under the statement's 0-based index as decimal text; a
// dialog shown modally stays prepared until the next one is prepared.
class DialogSequence {
 public:
  explicit DialogSequence(DialogRuntime& runtime) : runtime_(runtime) {}

  // "Display Dialog": unprepares the pending dialog, prepares this one while the updates of
  // DialogWindowHandle are locked, and shows it. Modal (also a wizard page): the dialog result
  // (6 next, 7 back, 2 cancel, 8 custom with `custom_result` naming the control) and the key
  // pending; DialogWindowHandle becomes 0, except for a wizard page, which leaves the page's
  // window there. Modeless: 0, with the dialog's window as DialogWindowHandle.
  int DisplayDialog(int statement_index, DialogDisplayMode mode, std::string& custom_result);
  // "Hide Dialog": hides the dialog shown modelessly; the last displayed dialog becomes pending
  // and DialogWindowHandle 0.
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
