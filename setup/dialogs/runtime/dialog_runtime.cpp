/*
 * Loads wizard forms, shows them one at a time and waits for their answers. LoadDialog stores each
 * form under an upper-cased key; DisplayDialog finds it, places it, recreates its window and
 * passes it to ShowStep, then either pumps messages until the form has a result or returns the
 * window handle. The forms belong to DialogList, while CurrentDialog, PendingDialog and the window
 * handles merely refer to them, so code that frees a form must clear these first. InitDialogs has
 * to run before TaskScheduler is asked for, and FreeDialogs undoes it.
 */
#include "setup/dialogs/runtime/dialog_runtime.h"

#include "setup/actions/workers/progress_delegate.h"
#include "setup/context/service_timers.h"
#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/controls/trees/feature_tree.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/progress_display.h"
#include "setup/integration/taskbar/taskbar_state.h"
#include "setup/run/tray_icon_state.h"
#include "setup/system/current_folder_scope.h"
#include "setup/system/file_checks.h"
#include "setup/text/exceptions.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {

namespace {

constexpr char kShowDesign[] = "ShowDesign";
constexpr char kThumbButtonTip[] = "About Kestrova";

// The form's outer size: its Width and Height, or its client size when the file gives none.
DialogSize FormSize(const TDialogComponent& form) {
  // Width and height fall back separately: a form with Width 500 and only a ClientHeight of 300
  // counts as 500 by 300.
  DialogSize size{IntegerProperty(form, "Width"), IntegerProperty(form, "Height")};
  if (size.Width <= 0) size.Width = IntegerProperty(form, "ClientWidth");
  if (size.Height <= 0) size.Height = IntegerProperty(form, "ClientHeight");
  return size;
}

}  // namespace

DialogRuntime::DialogRuntime(RunContext& context, DialogDisplay& dialog_display)
    : ctx(context), display(dialog_display) {
  // The qex:: is needed because inside the class the plain name finds the std::function member,
  // not the free function.
  UpdateProgressDialog = [this] {
    qex::UpdateProgressDialog(*this, kProgressFromVariables, true, 0, 0, 0);
  };
  FeatureInfo = [this](int tag, const std::string& feature) {
    return FeatureInfoText(ctx, tag, feature);
  };
  ctx.seams.ui->SetDialogKeys(
      [this](platform::WindowHandle window) { return display.TakesDialogKeys(window); });
}

// The key handler captured this object, so it must not outlive it.
DialogRuntime::~DialogRuntime() { ctx.seams.ui->SetDialogKeys(nullptr); }

void DialogRuntime::InitDialogs(const std::string& support_folder) {
  DialogFolder = support_folder;
  MetaRefreshFolder = AddBackslash(support_folder);
  // Makes the first dialog of the run centre itself whatever sizes were remembered before.
  RecentreNextDialog = true;
  CurrentDialog = nullptr;
  CurrentDialogWindow = 0;
  PendingDialog = nullptr;
  DialogList.clear();
  DisplayedDialogKey.clear();
  UpdateVariable(ctx, "Quib_IsCancelled", "FALSE", kShowDesign);
  ctx.seams.tray_icon->SetOnClick([this] { RestoreFromTray(); });
  task_scheduler_ = std::make_unique<TTaskScheduler>(*ctx.seams.task_scheduler, *ctx.seams.locale,
                                                     *ctx.seams.system_info);
}

platform::WindowHandle DialogRuntime::LoadDialog(const std::string& Key,
                                                 const std::string& dialog_file) {
  const CurrentFolderScope folder(*ctx.seams.program_launcher, ctx.Log,
                                  ExtractFilePath(dialog_file));
  // FindDialog folds keys the same way, so "a" and "A" share one entry.
  const std::string key = AsciiUpperCase(Key);
  auto entry = DialogList.begin();
  while (entry != DialogList.end() && entry->first != key) ++entry;
  if (entry == DialogList.end()) {
    // The entry exists before its form does. If building the form below throws, the entry stays
    // with a null pointer: FindDialog then returns nullptr for it, and a later load under the key
    // fills it.
    DialogList.emplace_back(key, nullptr);
    entry = DialogList.end() - 1;
  } else if (entry->second) {
    TPoolTemplate* old = entry->second.get();
    old->Window().Hide();
    // Nothing may keep pointing at the form about to be freed.
    if (CurrentDialog == old) {
      CurrentDialog = nullptr;
      CurrentDialogWindow = 0;
    }
    if (PendingDialog == old) PendingDialog = nullptr;
    // The handles are compared while the old form still exists, since its window is asked for
    // them; after the reset below they could no longer be matched.
    if (ctx.DialogWindowHandle == old->Window().Handle()) ctx.DialogWindowHandle = 0;
    if (UnpreparedDialogWindow == old->Window().Handle()) UnpreparedDialogWindow = 0;
    entry->second.reset();
    ctx.seams.ui->ProcessMessages();
  }
  entry->second = std::make_unique<TPoolTemplate>(*this, dialog_file);
  return entry->second->Window().Handle();
}

TPoolTemplate* DialogRuntime::FindDialog(const std::string& Key) {
  const std::string key = AsciiUpperCase(Key);
  for (auto& [name, form] : DialogList) {
    if (name == key) return form.get();
  }
  return nullptr;
}

// Centres the form when asked to or when its size differs from the last centred one; otherwise it
// takes over the last position. On a 1024 by 768 screen a 400 by 300 form lands at 312, 234, and a
// following form of the same size opens wherever that one was left.
void DialogRuntime::Place(TPoolTemplate& form) {
  TDialogComponent& model = form.Form().Form();
  const DialogSize size = FormSize(model);
  if (!RecentreNextDialog) {
    RecentreNextDialog = size.Width != LastDialogWidth || size.Height != LastDialogHeight;
  }
  if (RecentreNextDialog) {
    const DialogSize screen = display.ScreenSize();
    SetIntegerProperty(model, "Left", (screen.Width - size.Width) / 2);
    SetIntegerProperty(model, "Top", (screen.Height - size.Height) / 2);
    LastDialogWidth = size.Width;
    LastDialogHeight = size.Height;
  } else {
    SetIntegerProperty(model, "Left", LastDialogLeft);
    SetIntegerProperty(model, "Top", LastDialogTop);
  }
  // The request holds for one placement; from then on a change of size decides.
  RecentreNextDialog = false;
}

void DialogRuntime::BringUp(TPoolTemplate& form) {
  // In the tray the form is only remembered. A modal display started now still runs its message
  // loop, so a tray click handled there can bring the form up through ShowPendingDialog.
  if (MinimizedToTray) {
    PendingDialog = &form;
    return;
  }
  PendingDialog = nullptr;
  form.Window().Show();
  ctx.DialogWindowHandle = form.Window().Handle();
  ctx.seams.ui->ProcessMessages();
}

void DialogRuntime::ShowStep(TPoolTemplate& form, bool was_visible) {
  form.HiddenByRuntime = false;
  // The new form comes up before the old one is hidden, so the screen is not left without a dialog
  // between two steps.
  BringUp(form);
  TDialogComponent& model = form.Form().Form();
  if (was_visible && IsGlassActive(ctx, display, model, false)) {
    SetBooleanProperty(model, "DoubleBuffered", true);
  }
  if (CurrentDialog != nullptr && CurrentDialog != &form) {
    CurrentDialog->HiddenByRuntime = true;
    CurrentDialog->Window().Hide();
    HideWindow(UnpreparedDialogWindow, &form);
    ctx.seams.ui->ProcessMessages();
  }
  CurrentDialog = &form;
  CurrentDialogWindow = form.Window().Handle();
  // Messages were handled since the first call. Had one of them sent the run to the tray, this
  // call would park the form as PendingDialog instead of showing it.
  BringUp(form);
}

void DialogRuntime::KeepBufferingForGlass(TPoolTemplate& form) {
  TDialogComponent& model = form.Form().Form();
  // This only ever clears the flag. Turning it on is left to ShowStep, and there only for a form
  // that was already visible.
  if (!IsGlassActive(ctx, display, model, false))
    SetBooleanProperty(model, "DoubleBuffered", false);
}

int DialogRuntime::DisplayDialog(const std::string& Key, std::string& custom_result, bool modal) {
  UpdateVariable(ctx, "Quib_IsCancelled", "FALSE", kShowDesign);
  platform::ProgramLauncher& launcher = *ctx.seams.program_launcher;
  const std::string remembered = launcher.CurrentFolder();
  launcher.SetCurrentFolder(DialogFolder);
  DisplayedDialogKey = Key;
  custom_result.clear();
  // Returns before any form is looked up, so a silent run needs no loaded dialog;
  // DisplayedDialogKey keeps the key.
  if (ctx.SilentMode) {
    // The support folder does not stay current: the run's end could not remove it.
    RestoreFolder(remembered);
    return kDialogResultNext;
  }

  TPoolTemplate* form = FindDialog(Key);
  if (form == nullptr) throw Exception("No dialog is loaded under the key " + Key);
  // Must be read before the window is recreated and shown, or it would no longer tell the state
  // before this display.
  const bool was_visible = form->Window().IsVisible();
  Place(*form);
  UpdateVariable(ctx, "Quib_IsCancelled", "FALSE", kShowDesign);
  form->Window().Recreate();

  int result = 0;
  if (modal) {
    // Reset before the form is shown: a result left from its previous display would end the wait
    // at once, and ShowStep already handles messages that may set a new one.
    form->DialogResult = kDialogResultWaiting;
    ShowStep(*form, was_visible);
    KeepBufferingForGlass(*form);
    while (form->DialogResult == kDialogResultWaiting) {
      // A window destroyed behind the runtime's back can never answer, nor can any once the
      // program is asked to quit: take it as Cancel.
      if (ctx.seams.ui->QuitRequested()) {
        ctx.Log.Write("The program was asked to quit while " + Key + " waited; cancelling.");
        form->DialogResult = kDialogResultCancel;
        break;
      }
      if (!form->Window().Exists()) {
        ctx.Log.Write("The dialog window of " + Key + " was destroyed; cancelling.");
        form->DialogResult = kDialogResultCancel;
        break;
      }
      ctx.seams.ui->HandleOneMessage();
    }
    result = form->DialogResult;
    if (result == kDialogResultCustom) custom_result = form->CustomResult;
    // The form stays visible and remains CurrentDialog until the next ShowStep replaces it. With
    // the key cleared, HideDialog reaches it only by its own key.
    DisplayedDialogKey.clear();
  } else {
    // Taken after Recreate so that it names the window now in use.
    result = static_cast<int>(form->Window().Handle());
    ShowStep(*form, was_visible);
    KeepBufferingForGlass(*form);
  }
  // Read after the wait, so a move by the user during a modal display carries over to the next
  // dialog of that size.
  LastDialogLeft = IntegerProperty(form->Form().Form(), "Left");
  LastDialogTop = IntegerProperty(form->Form().Form(), "Top");
  RestoreFolder(remembered);
  return result;
}

void DialogRuntime::RestoreFolder(const std::string& folder) {
  // A folder deleted in the meantime is not made current again.
  if (DirectoryExistsAnsi(*ctx.seams.file_system, folder))
    ctx.seams.program_launcher->SetCurrentFolder(folder);
}

void DialogRuntime::HideWindow(platform::WindowHandle window, TPoolTemplate* except) {
  if (window == 0) return;
  for (auto& [key, form] : DialogList) {
    // Entries whose form failed to load hold null and are passed over; a window that belongs to no
    // loaded form is left alone.
    if (form && form.get() != except && form->Window().Handle() == window) form->Window().Hide();
  }
}

void DialogRuntime::HideStep(TPoolTemplate& form) {
  form.HiddenByRuntime = true;
  form.Window().Hide();
  ctx.DialogWindowHandle = 0;
  HideWindow(CurrentDialogWindow, nullptr);
  HideWindow(UnpreparedDialogWindow, nullptr);
  ctx.seams.ui->ProcessMessages();
}

void DialogRuntime::ForgetStep(TPoolTemplate& form) {
  if (CurrentDialog == &form) {
    CurrentDialog = nullptr;
    CurrentDialogWindow = 0;
  }
  DisplayedDialogKey.clear();
  LastDialogLeft = IntegerProperty(form.Form().Form(), "Left");
  LastDialogTop = IntegerProperty(form.Form().Form(), "Top");
}

void DialogRuntime::HideDialog(const std::string& Key) {
  // The list holds copies of both keys, so ForgetStep can clear DisplayedDialogKey during the
  // loop. A key that names no dialog still hides the displayed one.
  for (const std::string& key : {DisplayedDialogKey, Key}) {
    if (TPoolTemplate* form = FindDialog(key)) {
      HideStep(*form);
      ForgetStep(*form);
    }
  }
}

void DialogRuntime::MinimizeToTray() {
  // DialogWindowHandle keeps its value, which lets RestoreFromTray bring the same window back.
  HideWindow(ctx.DialogWindowHandle, nullptr);
  MinimizedToTray = true;
}

void DialogRuntime::RestoreFromTray() {
  if (MinimizedToTray) {
    // Cleared first, so a display started by the messages that ShowPendingDialog handles is shown,
    // not parked. A pending form also becomes DialogWindowHandle, making it the window restored
    // below.
    MinimizedToTray = false;
    ShowPendingDialog();
  }
  display.RestoreWindow(ctx.DialogWindowHandle);
}

void DialogRuntime::ShowPendingDialog() {
  if (PendingDialog == nullptr) return;
  TPoolTemplate& form = *PendingDialog;
  PendingDialog = nullptr;
  form.Window().Show();
  ctx.seams.ui->ProcessMessages();
  ctx.DialogWindowHandle = form.Window().Handle();
}

void DialogRuntime::ArmThumbBarButton() {
  ctx.seams.ui->StartTimer(TimerId(ServiceTimer::kThumbBar), kThumbBarRetryMs,
                           [this] { TimerWin7Timer(); });
}

void DialogRuntime::TimerWin7Timer() {
  // Makes the timer fire once per arming; a failed attempt arms it again at the end.
  ctx.seams.ui->StopTimer(TimerId(ServiceTimer::kThumbBar));
  platform::Taskbar& taskbar = *ctx.seams.taskbar;
  bool done = false;
  try {
    done = taskbar.Ready() && taskbar.AddThumbBarButton(ctx.DialogWindowHandle, kThumbButtonTip);
    if (done && ctx.Taskbar.OverlayShown) SetTaskbarOverlayIcon(ctx, true, true);
    if (done && ctx.Taskbar.Paused) SetProgressPause(ctx, true, ctx.Taskbar.AsError, true);
  } catch (const std::exception& error) {
    ctx.Log.Write(std::string("The thumb-bar button could not be added: ") + error.what());
    done = false;
  }
  if (!done) ArmThumbBarButton();
}

void DialogRuntime::FreeDialogs() {
  // The click handler and the thumb-bar timer call into this object, so they are disconnected
  // before the forms go.
  ctx.seams.tray_icon->SetOnClick(nullptr);
  ctx.seams.ui->StopTimer(TimerId(ServiceTimer::kBalloon));
  ctx.seams.ui->StopTimer(TimerId(ServiceTimer::kThumbBar));
  CurrentDialog = nullptr;
  CurrentDialogWindow = 0;
  PendingDialog = nullptr;
  DialogList.clear();
  Captions.ClearCaptionCache();
  task_scheduler_.reset();
}

TTaskScheduler& DialogRuntime::TaskScheduler() {
  if (!task_scheduler_) throw Exception("The service form's task scheduler is not made");
  return *task_scheduler_;
}

void DialogRuntime::RefreshControlCaption(TDialogComponent& control,
                                          const std::string& dialog_file_name) {
  if (!control.HasProperty("Caption")) return;
  // Expands the first caption, not the current one: once "Copying $FILE$" has become "Copying
  // a.dll", the marker is gone and a later value of FILE could not be put in.
  const std::string caption = ExpandVariables(
      ctx.VariableStore, Captions.GetOriginalCaption(dialog_file_name, control.Name()));
  if (control.PropertyText("Caption") != caption) control.SetPropertyText("Caption", caption);
}

}  // namespace qex
