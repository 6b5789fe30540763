#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"

namespace qex {

// Message types of Windows Installer (the top byte of a message's type) and the filter of the
// ones the setup handles.
inline constexpr uint32_t kInstallMessageFatalExit = 0x00000000;
inline constexpr uint32_t kInstallMessageError = 0x01000000;
inline constexpr uint32_t kInstallMessageWarning = 0x02000000;
inline constexpr uint32_t kInstallMessageUser = 0x03000000;
inline constexpr uint32_t kInstallMessageInfo = 0x04000000;
inline constexpr uint32_t kInstallMessageFilesInUse = 0x05000000;
inline constexpr uint32_t kInstallMessageResolveSource = 0x06000000;
inline constexpr uint32_t kInstallMessageOutOfDiskSpace = 0x07000000;
inline constexpr uint32_t kInstallMessageActionStart = 0x08000000;
inline constexpr uint32_t kInstallMessageActionData = 0x09000000;
inline constexpr uint32_t kInstallMessageProgress = 0x0A000000;
inline constexpr uint32_t kInstallMessageCommonData = 0x0B000000;
inline constexpr uint32_t kInstallMessageShowDialog = 0x0E000000;
inline constexpr uint32_t kInstallMessageRmFilesInUse = 0x19000000;
inline constexpr uint32_t kInstallMessageFilter = 0x7FDF;
inline constexpr int kInstallerAnswerCancel = 2;

// What the external handler keeps between messages. `Silent` and `Caption` are set before each
// transaction; the progress values restart at every reset message.
struct InstallerUiState {
  bool Silent = false;
  std::string Caption;
  platform::WindowHandle OwnerWindow = 0;
  std::string ProgressText;
  int64_t Position = 0;
  int64_t Minimum = 0;
  int64_t Maximum = 0;
  int32_t Step = 0;
  int Direction = 1;
  // The text of the last fatal-exit or error message.
  std::string LastInstallerMessage;
};

// The handler's progress callback: text, position, maximum, minimum; false asks the installer to
// cancel.
using InstallerProgressCallback =
    std::function<bool(const std::string& text, int64_t position, int64_t max, int64_t min)>;

// Where the handler shows its boxes and pauses the progress display (on the installer's thread).
struct InstallerUi {
  RunContext& ctx;
  WorkerControl& control;
  InstallerUiState& state;
  InstallerProgressCallback context;
};

// The fields of a progress message "1: n 2: n 3: n 4: n": each a digit 1 to 4, a colon, a blank
// and decimal digits (a total may come negative) followed by one separator; parsing stops at the
// end, after four fields or at anything else. Missing fields are 0.
std::array<int64_t, 4> ParseProgressRecord(const std::string& text);

// The external user-interface handler: turns one installer message into a message box (unless
// silent) or into the progress values, then reports the progress to `ui.context`. Returns the
// answer for the installer (the box's button; 2 when the callback asks to cancel).
int MsiExternalUIHandler(InstallerUi& ui, uint32_t message_type, const std::string& message);

// The progress callback: writes Quib_thProgress, Quib_thMax, Quib_thMin and
// Quib_thProgressText into the store; true while Quib_thCancelled is exactly "FALSE".
bool ReportInstallerProgress(WorkerControl& control, const std::string& text, int64_t position,
                             int64_t max, int64_t min);

}  // namespace qex
