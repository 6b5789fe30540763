#include "setup/installer/driver/apply_installer_changes.h"

#include <thread>

#include "setup/actions/workers/progress_delegate.h"
#include "setup/debug_log/debug_log.h"
#include "setup/installer/driver/msi_thread.h"
#include "setup/system/current_folder_scope.h"
#include "setup/text/path_texts.h"

namespace qex {

int InstallerDriver::ApplyInstallerChanges(const InstallerRunParams& params,
                                           std::string& error_text) {
  // The dialog file's folder is current for the length of the transaction.
  const CurrentFolderScope folder(*ctx_.seams.program_launcher, ctx_.Log,
                                  ExtractFilePath(params.DialogFile));
  ui_state_.OwnerWindow = ctx_.DialogWindowHandle;
  MsiRunState run;
  run.Params = params;
  run.InstallMode = params.Install || params.Advertise;
  run.AdvertiseMode = params.Advertise;
  WriteLocked(ctx_.VariableStore, "Quib_thFinished", "FALSE");
  WriteLocked(ctx_.VariableStore, "Quib_thCancelled", "FALSE");
  ui_state_.LastInstallerMessage.clear();
  ProgressDelegate(ctx_, "", -1, 0, 0);

  std::function<void()> pause = busy_pause;
  if (!pause) pause = [] { std::this_thread::sleep_for(kInstallerBusyPause); };
  WorkerJob job;
  job.kind = WorkerKind::kMSIThread;
  job.handle_cancel = false;
  job.body = [this, &run, pause](WorkerControl& control) -> std::any {
    TMSIThread(ctx_, control, edits_, ui_state_, run, pause).Execute();
    return {};
  };
  const WorkerOutcome outcome = workers_.Run(std::move(job));
  if (outcome.end != WorkerEnd::kFinished) {
    // The worker ended by an exception (or was given up): the run failed, and the flag its last
    // step would have set is set here, so that nothing waits for it.
    run.Outcome.Failed = true;
    run.Outcome.ErrorText =
        outcome.error.empty() ? ctx_.Messages.Text(Msg::kGeneralSetupFailure) : outcome.error;
    ctx_.Log.Write("Installer: the run ended by an error: " + run.Outcome.ErrorText);
    MarkInstallerFinished(ctx_.VariableStore);
  }
  const bool cancelled = ReadLocked(ctx_.VariableStore, "Quib_thCancelled") == "TRUE";
  error_text = run.Outcome.ErrorText;
  if (!run.Outcome.Failed) error_text.clear();
  return ApplyResultCode(run.Outcome, cancelled);
}

}  // namespace qex
