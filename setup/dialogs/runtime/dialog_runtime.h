#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/window_handle.h"
#include "setup/context/run_context.h"
#include "setup/dialogs/host/dialog_display.h"
#include "setup/dialogs/host/pool_template.h"
#include "setup/dialogs/runtime/caption_cache.h"
#include "setup/integration/task_scheduler/task_scheduler.h"
#include "setup/run/dialog_display_mode.h"

namespace qex {

// The only door through which the engine shows wizard dialogs: the loaded dialogs under their
// keys, which one is on screen, where the last one stood and the caption cache. One per run,
// owned next to the run context by the program entry; main thread only.
class DialogRuntime {
 public:
  DialogRuntime(RunContext& ctx, DialogDisplay& display);
  DialogRuntime(const DialogRuntime&) = delete;
  DialogRuntime& operator=(const DialogRuntime&) = delete;
  ~DialogRuntime();

  RunContext& ctx;
  DialogDisplay& display;

  std::string DisplayedDialogKey;
  TPoolTemplate* CurrentDialog = nullptr;
  platform::WindowHandle CurrentDialogWindow = 0;
  platform::WindowHandle UnpreparedDialogWindow = 0;
  std::string DialogFolder;
  std::string MetaRefreshFolder;
  bool RecentreNextDialog = false;
  int LastDialogLeft = 0;
  int LastDialogTop = 0;
  int LastDialogWidth = 0;
  int LastDialogHeight = 0;
  bool MinimizedToTray = false;
  TPoolTemplate* PendingDialog = nullptr;
  CaptionCache Captions;
  // Set while the binding writes controls: the value handlers then leave the variables alone.
  bool ControlsUpdating = false;
  // The target folder as chosen, and the part of it that does not exist yet (see FormShow).
  std::string TargetDirChosen;
  std::string TargetSubFolder;
  // Refreshes the displayed dialog's progress once a second while a worker runs (by default
  // from the progress variables, see progress_display.h).
  std::function<void()> UpdateProgressDialog;
  // The marquee imitation's counter on systems whose progress bars have no marquee.
  int MarqueeStep = 0;
  // The text of a feature information label (Tag 2 description, 3 size, 4 space required,
  // 5 available, 6 remaining) for a feature path; raises when it cannot be computed. By default
  // from the component table (FeatureInfoText).
  std::function<std::string(int tag, const std::string& feature)> FeatureInfo;

  void InitDialogs(const std::string& support_folder);
  // Loads the dialog file under the key (replacing a dialog loaded there before); returns the
  // new form's window. Raises when the dialog file or its rules file cannot be read.
  platform::WindowHandle LoadDialog(const std::string& key, const std::string& dialog_file);
  // Binds the dialog's controls to the script's variables before a display (control_binding).
  void PrepareDialog(const std::string& key);
  void UnprepareDialog(const std::string& key);
  // Modal: the dialog result (CustomResult names the control of result 8); modeless: the
  // dialog's window. Silent: 6 at once.
  int DisplayDialog(const std::string& key, std::string& custom_result, bool modal);
  void HideDialog(const std::string& key);
  void FreeDialogs();
  const std::string& GetDisplayedDialogKey() const { return DisplayedDialogKey; }
  // The dialog loaded under the key (any case); nullptr when none.
  TPoolTemplate* FindDialog(const std::string& key);

  // Hides the dialog window into the tray: a dialog displayed meanwhile waits as PendingDialog.
  void MinimizeToTray();
  // The user clicked the tray icon (or a statement restores the run): the waiting dialog comes up
  // and the dialog window is shown, restored and activated.
  void RestoreFromTray();
  // Brings up the dialog that waited while the run was in the tray.
  void ShowPendingDialog();
  // Windows 7 and later: a dialog came on screen; its taskbar button gets the thumb-bar button
  // (About) soon after, and the overlay icon and progress pause in force are shown again on it.
  void ArmThumbBarButton();
  void TimerWin7Timer();

  // Sets a control's Caption from its cached first caption with the variables expanded, when it
  // has a Caption that differs.
  void RefreshControlCaption(TDialogComponent& control, const std::string& dialog_file_name);

  // The service form's task scheduler, made by InitDialogs and freed by FreeDialogs; raises
  // outside that time.
  TTaskScheduler& TaskScheduler();

 private:
  // `was_visible`: the form was on screen before this display.
  void ShowStep(TPoolTemplate& form, bool was_visible);
  // The form draws through an off-screen buffer on glass only: turned off unless glass is on.
  void KeepBufferingForGlass(TPoolTemplate& form);
  void BringUp(TPoolTemplate& form);
  void HideStep(TPoolTemplate& form);
  // Hides the loaded dialog that has the window, unless it is `except`.
  void HideWindow(platform::WindowHandle window, TPoolTemplate* except);
  void ForgetStep(TPoolTemplate& form);
  void Place(TPoolTemplate& form);
  void RestoreFolder(const std::string& folder);

  std::vector<std::pair<std::string, std::unique_ptr<TPoolTemplate>>> DialogList;
  std::unique_ptr<TTaskScheduler> task_scheduler_;
};

}  // namespace qex
