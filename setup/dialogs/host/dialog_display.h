#pragma once

#include <memory>
#include <string>

#include "platform/window_handle.h"
#include "setup/dialogs/controls/trees/feature_tree.h"

namespace qex {

class TDialogComponent;
class TPoolTemplate;

// The windows of one host form: what the dialog runtime asks of the view that shows it. The
// view creates its controls from the form's component model, keeps them in step through
// TDialogForm::OnPropertyChanged and TPoolTemplate::StateChanged, and reports user actions
// through the host form's event entry points (TPoolTemplate::Click and the like).
class DialogWindow {
 public:
  virtual ~DialogWindow() = default;

  // The form's window; 0 once it is gone.
  virtual platform::WindowHandle Handle() = 0;
  // The window still exists (the user or the system may have destroyed it).
  virtual bool Exists() = 0;
  // Destroys the window and its controls and creates them again from the model.
  virtual void Recreate() = 0;
  // Shows the window and gives it the focus.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() = 0;
  // Gives the control the focus; false when it cannot take it.
  virtual bool FocusControl(TDialogComponent& control) = 0;
  // Fits the scroll bars of a memo or rich edit to its text as it is now; true when the text
  // is then higher than the control, so that it is read to its end only by scrolling down (a
  // vertical bar that the text does not need does not count).
  virtual bool FitMemoScrollBars(TDialogComponent& memo) = 0;
  // Opens the feature tree's install-state menu for its selected node, at the mouse cursor or
  // at the bottom-right corner of the node's text, and waits for the user: the action chosen,
  // kNone when the menu was closed without one.
  virtual FeatureMenuAction ShowFeatureMenu(TDialogComponent& tree, bool at_cursor) = 0;
  // Releases the mouse capture and lets the user move the window with the mouse, as when the
  // caption is dragged.
  virtual void StartWindowMove() = 0;
};

// A size in pixels.
struct DialogSize {
  int Width = 0;
  int Height = 0;
};

// The windowing of the dialog runtime: the view's side of the program (the screen, sounds, which
// windows are dialogs). The messages of the dialogs' windows are handled by the one message
// loop of the Ui seam; message boxes, the current folder and program starts are the platform's
// seams (MessageBoxes, ProgramLauncher). The product uses the Win32 view; tests a scripted one.
class DialogDisplay {
 public:
  virtual ~DialogDisplay() = default;

  virtual std::unique_ptr<DialogWindow> CreateDialogWindow(TPoolTemplate& form) = 0;
  // The top-level window is a dialog's: its keyboard goes to the dialog keyboard handling.
  virtual bool TakesDialogKeys(platform::WindowHandle window) = 0;
  virtual DialogSize ScreenSize() = 0;
  // Visual styles are on for the program's windows.
  virtual bool ThemesActive() = 0;
  // Shows a window that the user tried to close, restored, on top and in the foreground.
  virtual void RestoreWindow(platform::WindowHandle window) = 0;
  // Plays a wave file without waiting for it.
  virtual void PlaySoundAsync(const std::string& file) = 0;
  // Shows the memorial form (stay-on-top, centred on its owner) until the user closes it.
  virtual void ShowMemorialForm(platform::WindowHandle owner) = 0;
};

}  // namespace qex
