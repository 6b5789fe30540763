#pragma once

#include <string>

#include "setup/run/dialog_display_mode.h"
#include "setup/run/native_install.h"
#include "setup/run/program_workers.h"
#include "setup/run/prologue_host.h"

namespace qex {

// What the statement loop asks of the parts of the setup program around it: the dialog runtime,
// the worker threads and the engine cache. The program entry hands one
// to RunScript; tests hand a scripted one.
class ScriptHost : public PrologueHost {
 public:
  virtual ~ScriptHost() = default;

  // Dialog runtime.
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
  // Hides the tray icon when it is shown.
  virtual void HideTrayIcon() = 0;
  // Frees every loaded dialog and the service form.
  virtual void FreeDialogs() = 0;

  // Runs the plug-in statement `statement_index` (0-based) through its library. False when the
  // run must end.
  virtual bool RunPlugInStatement(int statement_index) = 0;

  // Engine cache and installed instance.
  // The engine cache root for all users or the current user, with a trailing backslash.
  virtual std::string EngineCacheRoot(bool all_users) = 0;
  // The installed product's uninstall command line for the product title; empty on any error.
  virtual std::string UninstallCommand(const std::string& title, bool all_users) = 0;
  // Creates the folder with its missing parents and removes again what it created; true when
  // it could be created.
  virtual bool TryCacheFolder(const std::string& folder) = 0;
  // Works out the installed-instance state again.
  virtual void RunBootstrap() = 0;
  // Loads the translation lists and the shared message texts of a language; returns the run
  // language afterwards (empty when loading failed).
  virtual std::string LoadLanguage(const std::string& language) = 0;
  // Empties and removes the subfolders of a package's cache folder except "OFFLINE".
  virtual void EmptyCachedMedia(const std::string& package_folder) = 0;
  // Deletes the support folder with its contents.
  virtual void DeleteSupportFolder() = 0;

  // The workers of the program and archive statements.
  virtual ProgramWorkers& Programs() = 0;
  // The native install engine.
  virtual NativeInstall& Native() = 0;
  // Tray. Hides the dialog window and marks the run minimized to the tray: a dialog displayed
  // meanwhile waits until the run is restored.
  virtual void MinimizeToTray() = 0;
  // Shows the dialog that waited while the run was in the tray, and shows, restores and
  // activates the dialog window; the run is no longer minimized to the tray.
  virtual void RestoreFromTray() = 0;

  // Installation media. Makes the statement's media folder (such as "OFFLINE\") present in the
  // setup's data folder, the installer cache of cache mode 2; raises an exception with the
  // reason when the media cannot be had.
  virtual void PrepareInstallerCache(const std::string& media_folder) = 0;
};

}  // namespace qex
