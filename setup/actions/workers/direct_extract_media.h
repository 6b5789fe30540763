#pragma once

#include <cstdint>
#include <string>

#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/run/program_workers.h"

namespace qex {

// What the archive extractor hands back.
struct DirectExtractResult {
  bool Success = false;
  std::string ErrorText;
};

// The extraction's progress: percent = done * 100 / total + 1, at most 100.
int32_t ExtractionPercent(int64_t bytes_done, int64_t bytes_total);

// The archive extractor (TDirectExtractMedia), with redirection off: creates the target folder
// with its parents and extracts every entry of the archive into it, reporting each entry's name
// and percentage; a cancel request stops the library at its next report. Its result is a
// DirectExtractResult.
WorkerJob DirectExtractMediaJob(RunContext& ctx, DirectExtractParams params);

}  // namespace qex
