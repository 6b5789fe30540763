#pragma once

#include <string>

#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/run/program_workers.h"

namespace qex {

// The program runner (TRunApp), with redirection off: opens the program (any double quotes
// around its path dropped) through the shell with
// its folder as working folder, shown or hidden, waiting for its end when asked. Its result is
// the exit code (int32_t): -1 when the shell started nothing, 259 for a program still running.
// A cancel request ends the wait; the program runs on.
WorkerJob RunAppJob(platform::ProgramLauncher& program_launcher, RunAppParams params,
                    std::string cancel_source);

}  // namespace qex
