#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/installer/driver/installer_messages.h"
#include "setup/installer/driver/package_edit_calls.h"
#include "setup/run/installer_host.h"

namespace qex {

// How long a busy installer is left alone before the next try.
inline constexpr std::chrono::milliseconds kInstallerBusyPause{3141};

// The Windows Installer path of the run: one transaction at a time on the installer worker.
class InstallerDriver : public InstallerHost {
 public:
  InstallerDriver(RunContext& ctx, WorkerRuntime& workers, PackageEditCalls& edits)
      : ctx_(ctx), workers_(workers), edits_(edits) {}

  int ApplyInstallerChanges(const InstallerRunParams& params, std::string& error_text) override;
  void UpdatePackageEdits(const std::string& package_path) override {
    edits_.UpdateShortcutsAndProgIds(package_path);
  }

  // The wait between two tries of a busy installer (tests make it short).
  std::function<void()> busy_pause;

 private:
  RunContext& ctx_;
  WorkerRuntime& workers_;
  PackageEditCalls& edits_;
  // The handler's state; SILENT and TITLE keep the values of the last run.
  InstallerUiState ui_state_;
};

}  // namespace qex
