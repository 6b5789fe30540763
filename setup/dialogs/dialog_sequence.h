#pragma once

#include <string>

#include "setup/dialogs/dialog_runtime.h"

namespace qex {

// The dialog steps of the script's statements over the dialog runtime: the dialog of a
// "Display Dialog" statement is loaded under the statement's index (as decimal text).
class DialogSequence {
 public:
  explicit DialogSequence(DialogRuntime& runtime) : runtime_(runtime) {}

  // "Display Dialog": unprepares the modal dialog shown before (if still pending), prepares this
  // one and shows it modally. The dialog result: 6 next, 7 back, 2 cancel, 8 custom (the custom
  // result then names the control).
  int DisplayDialog(int statement_index, std::string& custom_result);
  // "Hide Dialog": hides the dialog displayed modelessly, if any.
  void HideDialog();
  // A dialog is on screen.
  bool DialogShown() const { return runtime_.CurrentDialog != nullptr; }

 private:
  DialogRuntime& runtime_;
  // Key of the modal dialog to unprepare before the next one is prepared; empty for none.
  std::string pending_unprepare_;
};

}  // namespace qex
