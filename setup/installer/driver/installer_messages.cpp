/*
 * Answers the messages Windows Installer sends during a run. A message is either shown as a box,
 * whose answer goes back to the installer, or folded into the progress figures and text kept in
 * the UI state. After either path the current progress goes to an optional callback that can
 * cancel the run. A separate function publishes such figures as variables of the run and reads
 * back whether it was cancelled.
 */
#include "setup/installer/driver/installer_messages.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/message_boxes.h"
#include "setup/actions/workers/progress_delegate.h"
#include "setup/integration/taskbar/taskbar_state.h"

namespace qex {
namespace {

// The high byte of the message word is the message type; the low 24 bits are the box style, passed
// on to the message box.
constexpr uint32_t kTypeMask = 0xFF000000;
constexpr uint32_t kStyleMask = 0x00FFFFFF;

// How a box-type message is shown: its heading (none: the message alone), its icon, how the
// progress display pauses around it, and the answer of a silent run.
enum class Pause { kNone, kPause, kAsError };
struct BoxKind {
  uint32_t type;
  std::optional<Msg> heading;
  uint32_t icon;
  Pause pause;
  int silent_answer;
};

// Types listed here are shown as boxes and never reach the switch in MsiExternalUIHandler.
constexpr BoxKind kBoxKinds[] = {
    {kInstallMessageFatalExit, Msg::kFatalError, platform::kMessageBoxIconError, Pause::kAsError,
     0},
    {kInstallMessageError, Msg::kError, platform::kMessageBoxIconError, Pause::kNone, 1},
    {kInstallMessageWarning, Msg::kWarning, platform::kMessageBoxIconWarning, Pause::kPause, 1},
    {kInstallMessageUser, std::nullopt, platform::kMessageBoxIconQuestion, Pause::kPause, 1},
    {kInstallMessageFilesInUse, Msg::kFilesInUse, platform::kMessageBoxIconWarning, Pause::kPause,
     1},
    {kInstallMessageRmFilesInUse, Msg::kFilesInUse, platform::kMessageBoxIconWarning, Pause::kPause,
     1},
    {kInstallMessageOutOfDiskSpace, Msg::kOutOfDiskSpace, platform::kMessageBoxIconError,
     Pause::kAsError, 1},
};

// Pauses or resumes the run's progress display, through the run's thread.
ProgressPause::Switch RunProgressSwitch(InstallerUi& ui) {
  // The returned function keeps a reference to ui, so it must not outlive it.
  return [&ui](bool pause, bool as_error) {
    ui.control.WriteToRun([&](RunContext& ctx) { SetProgressPause(ctx, pause, as_error, false); });
  };
}

int ShowBox(InstallerUi& ui, const BoxKind& kind, uint32_t style, const std::string& message) {
  if (kind.type == kInstallMessageFatalExit || kind.type == kInstallMessageError) {
    // Stored before the silent check, so a silent run keeps the error text as well.
    ui.state.LastInstallerMessage = message;
  }
  if (ui.state.Silent) return kind.silent_answer;
  const std::string text =
      kind.heading ? ui.ctx.Messages.Text(*kind.heading) + "\r\r" + message : message;
  // Declared outside the if so that it lives until the box has been answered.
  std::optional<ProgressPause> pause;
  if (kind.pause != Pause::kNone)
    pause.emplace(RunProgressSwitch(ui), kind.pause == Pause::kAsError);
  return ui.ctx.seams.message_boxes->Show(ui.state.OwnerWindow, text, ui.state.Caption,
                                          style | kind.icon);
}

void ApplyProgress(InstallerUiState& state, const std::string& message) {
  // An empty text would parse as four zeros, and a first field of 0 means a reset.
  if (message.empty()) return;
  const auto [f1, f2, f3, f4] = ParseProgressRecord(message);
  switch (f1) {
    case 0:
      state.Minimum = 0;
      // A total of 0 keeps the previous maximum. For example, "1: 0 2: 1000 3: 0 4: 0" sets the
      // maximum to 1000, the position to 0 and the direction to forward.
      if (f2 != 0) state.Maximum = std::llabs(f2);
      state.Position = 0;
      state.Step = 0;
      if (f3 == 0) state.Direction = 1;
      if (f3 == 1) state.Direction = -1;
      break;
    case 1:
      if (f3 == 0) state.Step = 0;
      // The step is what each later action data message adds to the position; a third field of 0
      // turns that off.
      if (f3 == 1) state.Step = static_cast<int32_t>(f2);
      break;
    case 2:
      // With a forward direction, "1: 2 2: 50" moves the position on by 50.
      state.Position += state.Direction * f2;
      break;
    case 3:
      state.Maximum += std::llabs(f2);
      break;
    default:
      break;
  }
}

}  // namespace

// Reads up to four "n: value" fields in the order they appear; the digit must be 1 to 4 but does
// not choose the slot. Reading stops at the first field that doesn't fit, and the rest stay 0, so
// "1: 2 2: 25" gives {2, 25, 0, 0}.
std::array<int64_t, 4> ParseProgressRecord(const std::string& text) {
  std::array<int64_t, 4> fields{};
  size_t at = 0;
  for (int64_t& field : fields) {
    // The length test comes first because the index may already be one past the end after the last
    // separator was skipped.
    if (at + 3 > text.size() || text[at] < '1' || text[at] > '4' || text[at + 1] != ':' ||
        text[at + 2] != ' ') {
      break;
    }
    at += 3;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    const size_t digits = at;
    int64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      value = value * 10 + (text[at] - '0');
      ++at;
    }
    if (at == digits) break;
    field = negative ? -value : value;
    ++at;  // the separator
  }
  return fields;
}

int MsiExternalUIHandler(InstallerUi& ui, uint32_t message_type, const std::string& message) {
  const uint32_t type = message_type & kTypeMask;
  const uint32_t style = message_type & kStyleMask;
  InstallerUiState& state = ui.state;
  int result = 0;
  bool handled = false;
  for (const BoxKind& kind : kBoxKinds) {
    if (kind.type == type) {
      result = ShowBox(ui, kind, style, message);
      handled = true;
      break;
    }
  }
  if (!handled) {
    switch (type) {
      case kInstallMessageInfo:
        result = 1;
        break;
      case kInstallMessageResolveSource:
        result = 0;
        break;
      case kInstallMessageActionStart: {
        // Keeps what follows the first period and the character after it: "Action 14:30:05:
        // InstallFiles. Copying new files" becomes "Copying new files". For a text ending in the
        // period, min holds the start at the text's length, since substr throws beyond it.
        const size_t period = message.find('.');
        state.ProgressText = period == std::string::npos
                                 ? message
                                 : message.substr(std::min(period + 2, message.size()));
        result = 1;
        break;
      }
      case kInstallMessageActionData:
        state.ProgressText = message;
        state.Position += state.Step;
        result = 1;
        break;
      case kInstallMessageProgress:
        ApplyProgress(state, message);
        result = 1;
        break;
      default:
        result = type >= kInstallMessageCommonData && type <= kInstallMessageShowDialog ? 1 : 0;
        break;
    }
  }
  // Runs after boxes too, so a callback that returns false replaces even the answer the user gave
  // in the box.
  if (ui.context && !ui.context(state.ProgressText, state.Position, state.Maximum, state.Minimum)) {
    result = kInstallerAnswerCancel;
  }
  return result;
}

bool ReportInstallerProgress(WorkerControl& control, const std::string& text, int64_t position,
                             int64_t max, int64_t min) {
  // Stays false unless the variable reads exactly "FALSE", so any other text stops the run.
  bool go_on = false;
  control.WriteToRun([&](RunContext& ctx) {
    WriteLocked(ctx.VariableStore, "Quib_thProgress", std::to_string(position));
    WriteLocked(ctx.VariableStore, "Quib_thMax", std::to_string(max));
    WriteLocked(ctx.VariableStore, "Quib_thMin", std::to_string(min));
    WriteLocked(ctx.VariableStore, "Quib_thProgressText", text);
    go_on = ReadLocked(ctx.VariableStore, "Quib_thCancelled") == "FALSE";
  });
  return go_on;
}

}  // namespace qex
