#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"

namespace qex {

inline constexpr uint32_t kInstallerBusy = 1618;
inline constexpr uint32_t kInstallerRestartInitiated = 1641;
inline constexpr uint32_t kInstallerRestartRequired = 3010;

// The outcome of one transaction, as the worker leaves it.
struct InstallerOutcome {
  bool Failed = false;
  bool RebootNeeded = false;
  std::string ErrorText;
};

// The system's message for a Windows error code, without trailing blanks, control characters
// and periods.
std::string FormatSystemError(platform::SystemInfo& info, uint32_t code);

// Records an installer call's result code: 0 success; 3010 and 1641 success with a restart;
// any other code a failure with the system's text for it.
void RecordInstallerResult(platform::SystemInfo& info, uint32_t code, InstallerOutcome& outcome);

// The busy rule between two tries of an installer call: any code but 1618 ends the retries
// (true). For 1618 the progress shows "Windows Installer" and one to three cycling periods
// (`dots`), the worker sleeps `pause_ms`, and the retries end when Quib_thCancelled is "TRUE".
bool RetryWhenInstallerBusy(WorkerControl& control, uint32_t code, std::string& dots,
                            const std::function<void()>& pause);

// Runs `call` until the busy rule ends the retries; the last code.
uint32_t CallUnlessBusy(WorkerControl& control, const std::function<uint32_t()>& call,
                        const std::function<void()>& pause);

// The error text of a failed run without a code text: the installer's last message, else
// "General setup failure"; a single period that ends the text is removed.
std::string FallbackErrorText(const MessageTable& messages,
                              const std::string& last_installer_message);

// The apply result: 0 cancelled (a failure after Quib_thCancelled), -1 failed, 2 done with a
// restart, 1 done.
int ApplyResultCode(const InstallerOutcome& outcome, bool cancelled);

}  // namespace qex
