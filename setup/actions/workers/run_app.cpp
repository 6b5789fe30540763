/*
 * Builds the job that opens a program through the shell; nothing starts until a worker runs the
 * job's body.
 */
#include "setup/actions/workers/run_app.h"

#include "setup/text/path_texts.h"

namespace qex {

WorkerJob RunAppJob(platform::ProgramLauncher& program_launcher, RunAppParams params,
                    std::string cancel_source) {
  WorkerJob job;
  job.kind = WorkerKind::kRunApp;
  job.redirection_off = true;
  job.cancel_source = std::move(cancel_source);
  platform::ProgramLauncher* launcher = &program_launcher;
  // The body owns its parameters but only points to the launcher, which must therefore outlive the
  // job.
  job.body = [launcher, params = std::move(params)](WorkerControl& control) -> std::any {
    const std::string program = RemoveQuotes(params.Program);
    const int32_t exit_code = launcher->ShellExecuteWait(
        program, params.Parameters, AddBackslash(ExtractFilePath(program)), !params.Hidden,
        params.Wait, [&control] { return !control.Terminated(); });
    return exit_code;
  };
  return job;
}

}  // namespace qex
