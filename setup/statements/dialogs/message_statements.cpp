/*
 * Turns the script's parameters into message boxes, tray balloons and tray icon changes, made
 * through the platform seams and the dialog host. The numbers a script uses for icons and buttons
 * are its own and are mapped to the platform's values first. Boxes and balloons both pause the
 * progress display: a box for as long as it is open, a balloon until a timer fires after the
 * statement has returned. In silent mode boxes and balloons do nothing, while the tray statement
 * still passes its minimize and restore requests to the host.
 */
#include "setup/statements/dialogs/message_statements.h"

#include <algorithm>
#include <optional>
#include <string>

#include "setup/context/service_timers.h"
#include "setup/integration/taskbar/taskbar_state.h"
#include "setup/run/tray_icon_state.h"
#include "setup/text/exceptions.h"
#include "setup/text/number_text.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// Message box styles and answers, as Windows takes and gives them.
constexpr uint32_t kOk = 0x0;
constexpr uint32_t kOkCancel = 0x1;
constexpr uint32_t kAbortRetryIgnore = 0x2;
constexpr uint32_t kYesNoCancel = 0x3;
constexpr uint32_t kYesNo = 0x4;
constexpr uint32_t kRetryCancel = 0x5;
// Icons use the bits above the button sets, so one of each combines by or: a warning with yes and
// no is 0x30 | 0x4 = 0x34.
constexpr uint32_t kIconError = 0x10;
constexpr uint32_t kIconQuestion = 0x20;
constexpr uint32_t kIconWarning = 0x30;
constexpr uint32_t kIconInformation = 0x40;

// The default is also the shortest time a balloon gets.
constexpr uint32_t kBalloonSecondsDefault = 10;
constexpr uint32_t kBalloonSecondsMost = 30;

int32_t IntegerParam(const std::string& text) {
  const std::optional<int32_t> number = TryStrToInt(text);
  // Throwing fails the statement before a box or balloon appears; there is no default for icon and
  // button numbers.
  if (!number) throw EConvertError("'" + text + "' is not a valid integer value");
  return *number;
}

// An icon number outside the list shows no icon.
uint32_t MessageBoxIcon(int32_t icon) {
  switch (icon) {
    case 0:
      return kIconInformation;
    case 1:
      return kIconQuestion;
    case 2:
      return kIconWarning;
    case 3:
      return kIconError;
    default:
      return 0;
  }
}

// The script's numbers are not those of Windows: 0 is abort, retry and ignore, while 1 and
// unlisted numbers give a single OK button.
uint32_t MessageBoxButtons(int32_t buttons) {
  switch (buttons) {
    case 0:
      return kAbortRetryIgnore;
    case 2:
      return kOkCancel;
    case 3:
      return kRetryCancel;
    case 4:
      return kYesNo;
    case 5:
      return kYesNoCancel;
    default:
      return kOk;
  }
}

// The result variable's text of the button pressed; nothing for an answer without one.
std::optional<std::string> AnswerText(int answer) {
  switch (answer) {
    case 1:
      return "OK";
    case 2:
      return "CANCEL";
    case 3:
      return "ABORT";
    case 4:
      return "RETRY";
    case 5:
      return "IGNORE";
    case 6:
      return "YES";
    case 7:
      return "NO";
    default:
      return std::nullopt;
  }
}

// Numbered differently from the message box icons: 1 is a warning here but a question there.
platform::BalloonIcon BalloonIconOf(int32_t icon) {
  switch (icon) {
    case 0:
      return platform::BalloonIcon::kInfo;
    case 1:
      return platform::BalloonIcon::kWarning;
    case 2:
      return platform::BalloonIcon::kError;
    default:
      return platform::BalloonIcon::kNone;
  }
}

// The shell shows balloons from Windows 2000 on, and on Windows Me (4.90).
bool ShellHasBalloons(platform::SystemInfo& info) {
  const platform::OsVersion version = info.Version();
  return version.major >= 5 || (version.major == 4 && version.minor == 90);
}

}  // namespace

void StatementMessageBox(ScriptRun& run) {
  static constexpr char kSource[] = "MessageBox";
  RunContext& ctx = run.ctx;
  // Leaves before the parameters are read, so the result variable is neither changed nor created.
  if (ctx.SilentMode) return;
  const std::string caption = ExpandVariables(ctx.VariableStore, run.LocalizedParam(1));
  const std::string text = ExpandVariables(ctx.VariableStore, run.LocalizedParam(2));
  const uint32_t style =
      MessageBoxIcon(IntegerParam(run.Param(3))) | MessageBoxButtons(IntegerParam(run.Param(4)));
  int answer = 0;
  {
    // Lives only for this block, so the progress resumes once the box is answered and before the
    // result is stored. It pauses as an error only for the exact style 0x10: an error with retry
    // and cancel, 0x15, is an ordinary pause.
    const ProgressPause pause =
        PauseDialogProgress(run.host.Dialogs(), style == (kOk | kIconError));
    platform::MessageBoxes& boxes = *ctx.seams.message_boxes;
    answer = boxes.Show(ctx.DialogWindowHandle, text, caption, style);
    // The system refuses an owner that is gone: the box goes up without one.
    if (answer == 0) answer = boxes.Show(0, text, caption, style);
  }
  const std::string variable = run.Param(5);
  if (variable.empty()) return;
  // The variable is made even when the answer has no text; it then stays empty.
  if (!VariableExists(ctx.VariableStore, variable))
    SetVariable(ctx, AsciiUpperCase(variable), "", kSource);
  if (auto answer_text = AnswerText(answer)) UpdateVariable(ctx, variable, *answer_text, kSource);
}

void StatementMessageBalloon(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  if (ctx.SilentMode) return;
  const std::string title = ExpandVariables(ctx.VariableStore, run.LocalizedParam(1));
  const std::string text = ExpandVariables(ctx.VariableStore, run.LocalizedParam(2));
  const platform::BalloonIcon icon = BalloonIconOf(IntegerParam(run.Param(3)));
  // Text that is no number counts as 10, and the rest is held to 10 through 30: "5" gives 10
  // seconds, "15" stays, "60" gives 30.
  const uint32_t seconds = std::clamp<int64_t>(StrToIntDef(run.Param(4), kBalloonSecondsDefault),
                                               kBalloonSecondsDefault, kBalloonSecondsMost);
  const uint32_t timeout_ms = seconds * 1000;

  ShowTrayIcon(ctx);
  run.host.Dialogs().SetProgressPause(true, false);
  // The pause ends with the balloon; a new balloon starts the period again.
  platform::Ui& ui = *ctx.seams.ui;
  ScriptHost& host = run.host;
  ui.StopTimer(TimerId(ServiceTimer::kBalloon));
  // Runs after the statement has returned, so it holds the interface and the host but not the run;
  // both must outlive the timer.
  ui.StartTimer(TimerId(ServiceTimer::kBalloon), timeout_ms, [&ui, &host] {
    // Stopping itself at the first tick makes the timer fire once.
    ui.StopTimer(TimerId(ServiceTimer::kBalloon));
    host.Dialogs().SetProgressPause(false, false);
  });
  platform::TrayIcon& tray = *ctx.seams.tray_icon;
  if (ShellHasBalloons(*ctx.seams.system_info)) {
    tray.ShowBalloon(title, text, icon, timeout_ms);
  } else {
    tray.ShowOwnBalloon(title, text, icon, timeout_ms);
  }
}

void StatementSystemTray(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  // Each switch is on only when its text is exactly "TRUE".
  const auto on = [&run](int index) { return run.Param(index) == "TRUE"; };
  if (on(1)) {
    // Silent mode leaves out only the icon and overlay; the host is still told to minimize.
    if (!ctx.SilentMode) {
      ShowTrayIcon(ctx);
      SetTaskbarOverlayIcon(ctx, true, false);
    }
    run.host.Dialogs().MinimizeToTray();
  }
  if (on(2) && !ctx.SilentMode) {
    ShowTrayIcon(ctx);
    SetTaskbarOverlayIcon(ctx, true, false);
  }
  if (on(3)) run.host.Dialogs().RestoreFromTray();
  // Comes last, so with switches 1 and 4 both on the wizard ends up restored and the icon gone.
  // Removal does not depend on silent mode.
  if (on(4)) {
    HideTrayIcon(*ctx.seams.tray_icon, ctx.Log);
    SetTaskbarOverlayIcon(ctx, false, false);
    run.host.Dialogs().RestoreFromTray();
  }
}

}  // namespace qex
