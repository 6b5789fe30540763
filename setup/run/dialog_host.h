#pragma once

#include <string>

#include "setup/context/progress_pause.h"
#include "setup/run/dialog_display_mode.h"

namespace qex {

// The service form's task-scheduler component (setup/integration/task_scheduler/); the
// statements that use it include its header.
class TTaskScheduler;

// What the run asks of the dialog runtime: the wizard's dialogs, the progress display on them,
// and the parts of the hidden service form: the tray icon and the task scheduler.
class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // Handles the window messages waiting, once.
  virtual void ProcessMessages() = 0;
  // A dialog is on screen.
  virtual bool DialogShown() = 0;
  // Shows the progress on the displayed dialog (maximum 100, minimum 0) and waits one step.
  virtual void ShowProgress(const std::string& text, int position) = 0;
  // Refreshes the displayed dialog's progress from a statement.
  virtual void UpdateProgressDialog(const std::string& text, int position) = 0;
  // Pauses the progress display (as an error with `as_error`) or resumes it.
  virtual void SetProgressPause(bool pause, bool as_error) = 0;
  // Shows the dialog of statement `statement_index` (0-based). Modal (also a wizard page): the
  // dialog result, 6 next, 7 back, 2 cancel, 8 custom with `custom_result` naming the pressed
  // control, or another code. Modeless: 0, with the dialog's window as DialogWindowHandle (6 in
  // silent mode, where nothing is shown).
  virtual int DisplayDialog(int statement_index, DialogDisplayMode mode,
                            std::string& custom_result) = 0;
  // Hides the dialog shown modelessly; DialogWindowHandle becomes 0.
  virtual void HideDialog() = 0;
  // Frees every loaded dialog and the service form.
  virtual void FreeDialogs() = 0;
  // Hides the tray icon when it is shown.
  virtual void HideTrayIcon() = 0;
  // The service form's task scheduler: one for the run, inactive between the task statements,
  // AutoRefresh off, Duplicate tdError.
  virtual TTaskScheduler& TaskScheduler() = 0;
  // Hides the dialog window and marks the run minimized to the tray: a dialog displayed
  // meanwhile waits until the run is restored.
  virtual void MinimizeToTray() = 0;
  // Shows the dialog that waited while the run was in the tray, and shows, restores and
  // activates the dialog window; the run is no longer minimized to the tray.
  virtual void RestoreFromTray() = 0;
};

// The progress display paused (as an error with `as_error`) for the life of the returned scope.
inline ProgressPause PauseDialogProgress(DialogHost& dialogs, bool as_error) {
  return ProgressPause(
      [&dialogs](bool pause, bool error) { dialogs.SetProgressPause(pause, error); }, as_error);
}

}  // namespace qex
