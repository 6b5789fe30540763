#include "setup/installer/driver/installer_results.h"

#include "setup/actions/workers/progress_delegate.h"

namespace qex {

std::string FormatSystemError(platform::SystemInfo& info, uint32_t code) {
  std::string text = info.SystemErrorMessage(code);
  while (!text.empty()) {
    const unsigned char last = static_cast<unsigned char>(text.back());
    if (last > ' ' && last != '.') break;
    text.pop_back();
  }
  return text;
}

void RecordInstallerResult(platform::SystemInfo& info, uint32_t code, InstallerOutcome& outcome) {
  if (code == 0) return;
  if (code == kInstallerRestartRequired || code == kInstallerRestartInitiated) {
    outcome.RebootNeeded = true;
    return;
  }
  outcome.Failed = true;
  outcome.ErrorText = FormatSystemError(info, code);
}

bool RetryWhenInstallerBusy(WorkerControl& control, uint32_t code, std::string& dots,
                            const std::function<void()>& pause) {
  if (code != kInstallerBusy) return true;
  dots = dots == "..." ? "." : dots + ".";
  control.ReportProgress("Windows Installer" + dots, 100, 100, 0);
  pause();
  bool cancelled = true;
  control.WriteToRun([&](RunContext& ctx) {
    cancelled = ReadLocked(ctx.VariableStore, "Quib_thCancelled") == "TRUE";
  });
  return cancelled;
}

uint32_t CallUnlessBusy(WorkerControl& control, const std::function<uint32_t()>& call,
                        const std::function<void()>& pause) {
  std::string dots;
  for (;;) {
    const uint32_t code = call();
    if (RetryWhenInstallerBusy(control, code, dots, pause)) return code;
  }
}

std::string FallbackErrorText(const MessageTable& messages,
                              const std::string& last_installer_message) {
  std::string text = last_installer_message.empty() ? messages.Text(Msg::kGeneralSetupFailure)
                                                    : last_installer_message;
  const size_t period = text.find('.');
  if (period != std::string::npos && period + 1 == text.size()) text.pop_back();
  return text;
}

int ApplyResultCode(const InstallerOutcome& outcome, bool cancelled) {
  if (outcome.Failed) return cancelled ? 0 : -1;
  return outcome.RebootNeeded ? 2 : 1;
}

}  // namespace qex
