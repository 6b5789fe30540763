/*
 * Declares the ProgramWorkers implementation that launches programs, extracts archives and
 * searches folders through worker jobs.
 */
#pragma once

#include <string>
#include <vector>

#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/run/program_workers.h"

namespace qex {

// The program and archive statements' workers on worker threads, through the run's one
// WorkerRuntime.
class ProgramWorkerRunner : public ProgramWorkers {
 public:
  ProgramWorkerRunner(RunContext& ctx, WorkerRuntime& workers) : ctx_(ctx), workers_(workers) {}

  LaunchEnd RunApp(const RunAppParams& params, const std::string& cancel_source) override;
  LaunchEnd RunAs(const RunAsParams& params) override;
  ExtractEnd DirectExtractMedia(const DirectExtractParams& params) override;
  FindEnd FindAllFiles(const FindAllFilesParams& params) override;
  // Runs without a worker, so it reports no progress and a cancel does not end it.
  std::vector<std::string> ListFilesAndFolders(const FindAllFilesParams& params) override;

 private:
  // Shared by both launch kinds; the program's name serves only the log line of a failure.
  LaunchEnd Launch(WorkerJob job, const std::string& program);

  // Held by reference, so the context and the runtime must outlive the runner.
  RunContext& ctx_;
  WorkerRuntime& workers_;
};

}  // namespace qex
