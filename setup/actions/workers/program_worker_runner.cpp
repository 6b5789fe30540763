/*
 * Runs each statement's job through the shared WorkerRuntime and reduces the outcome to the small
 * record that the statement works with. Each record tells whether a cancel must stop the whole
 * run; a failed worker becomes an exit code, an error text or a log line. ListFilesAndFolders
 * stands apart: it searches directly, without a worker.
 */
#include "setup/actions/workers/program_worker_runner.h"

#include "platform/program_launcher.h"
#include "setup/actions/workers/direct_extract_media.h"
#include "setup/actions/workers/find_all_files.h"
#include "setup/actions/workers/run_app.h"
#include "setup/actions/workers/run_as.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

LaunchEnd ProgramWorkerRunner::Launch(WorkerJob job, const std::string& program) {
  const WorkerOutcome outcome = workers_.Run(std::move(job));
  LaunchEnd end;
  end.stop_run = outcome.cancel == CancelEnd::kStopRun;
  // Without an exit code the launch failed: the reason goes to the log, and the caller sees only
  // kLaunchFailed.
  if (const std::optional<int32_t> exit_code = LaunchExitCode(outcome)) {
    end.exit_code = *exit_code;
  } else {
    ctx_.Log.Write("Starting " + program + " failed: " + outcome.error);
    end.exit_code = platform::kLaunchFailed;
  }
  return end;
}

LaunchEnd ProgramWorkerRunner::RunApp(const RunAppParams& params,
                                      const std::string& cancel_source) {
  return Launch(RunAppJob(*ctx_.seams.program_launcher, params, cancel_source), params.Program);
}

LaunchEnd ProgramWorkerRunner::RunAs(const RunAsParams& params) {
  return Launch(RunAsJob(*ctx_.seams.program_launcher, params), params.Program);
}

ExtractEnd ProgramWorkerRunner::DirectExtractMedia(const DirectExtractParams& params) {
  WorkerOutcome outcome = workers_.Run(DirectExtractMediaJob(ctx_, params));
  ExtractEnd end;
  end.stop_run = outcome.cancel == CancelEnd::kStopRun;
  // The pointer form yields null instead of throwing when the worker left no such result. A
  // failure can thus come from the extractor, inside the result, or from the worker itself, below.
  if (const auto* result = std::any_cast<DirectExtractResult>(&outcome.result)) {
    end.success = result->Success;
    end.error_text = result->ErrorText;
  } else if (outcome.end == WorkerEnd::kFailed) {
    end.success = false;
    end.error_text = outcome.error;
  }
  return end;
}

FindEnd ProgramWorkerRunner::FindAllFiles(const FindAllFilesParams& params) {
  WorkerOutcome outcome = workers_.Run(FindAllFilesThreadJob(*ctx_.seams.file_system, params));
  FindEnd end;
  end.stop_run = outcome.cancel == CancelEnd::kStopRun;
  if (auto* found = std::any_cast<std::vector<std::string>>(&outcome.result)) {
    end.found = std::move(*found);
  } else if (outcome.end == WorkerEnd::kFailed) {
    // Only the log tells of the failure; the caller gets an empty list.
    ctx_.Log.Write("Find All Files failed: " + outcome.error);
  }
  return end;
}

std::vector<std::string> ProgramWorkerRunner::ListFilesAndFolders(
    const FindAllFilesParams& params) {
  // The qualifier is needed: the bare name would find this one-parameter member and not compile.
  return qex::ListFilesAndFolders(*ctx_.seams.file_system, params);
}

}  // namespace qex
