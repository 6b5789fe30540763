#include "setup/installer/driver/apply_installer_changes.h"

#include <thread>

#include "setup/actions/workers/progress_delegate.h"
#include "setup/debug_log/debug_log.h"
#include "setup/installer/driver/msi_thread.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

// Makes the dialog file's folder current for the length of the transaction.
class CurrentFolderScope {
 public:
  CurrentFolderScope(RunContext& ctx, const std::string& dialog_file)
      : launcher_(*ctx.seams.program_launcher), saved_(launcher_.CurrentFolder()) {
    const std::string folder = ExtractFilePath(dialog_file);
    if (!folder.empty()) launcher_.SetCurrentFolder(folder);
  }
  ~CurrentFolderScope() { launcher_.SetCurrentFolder(saved_); }

 private:
  platform::ProgramLauncher& launcher_;
  std::string saved_;
};

}  // namespace

int InstallerDriver::ApplyInstallerChanges(const InstallerRunParams& params,
                                           std::string& error_text) {
  CurrentFolderScope folder(ctx_, params.DialogFile);
  ui_state_.OwnerWindow = ctx_.DialogWindowHandle;
  MsiRunState run;
  run.Params = params;
  run.InstallMode = params.Install || params.Advertise;
  run.AdvertiseMode = params.Advertise;
  WriteLocked(ctx_, "Quib_thFinished", "FALSE");
  WriteLocked(ctx_, "Quib_thCancelled", "FALSE");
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
    WriteDebugLog(ctx_, "Installer: the run ended by an error: " + run.Outcome.ErrorText);
    MarkInstallerFinished(ctx_);
  }
  const bool cancelled = ReadLocked(ctx_, "Quib_thCancelled") == "TRUE";
  error_text = run.Outcome.ErrorText;
  if (!run.Outcome.Failed) error_text.clear();
  return ApplyResultCode(run.Outcome, cancelled);
}

}  // namespace qex
