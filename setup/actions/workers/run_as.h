#pragma once

#include <string>
#include <string_view>

#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/run/program_workers.h"

namespace qex {

// The user name that starts a program as the desktop user rather than under a logon.
inline constexpr char kDesktopUser[] = "$QUIB_UAC$";

// The environment block of an environment text (one NAME=value a line, CR LF between lines):
// each entry ended by a NUL, then a further NUL. Empty lines are left out, so none ends the
// block early; an empty text gives an empty block (the setup's own environment).
std::string EnvironmentBlock(std::string_view text);

// The command line of a program: its path in double quotes (so a path with blanks never starts
// another program), a blank and the arguments as written.
std::string QuotedCommandLine(const std::string& program, const std::string& parameters);

// The account runner (TRunAs), with redirection off: starts the command line as the desktop user
// (user "$QUIB_UAC$"; password and domain are not used) or under the user's logon, in the
// setup's current folder. Its result is the exit code (int32_t) or the launch's failure result.
WorkerJob RunAsJob(platform::ProgramLauncher& program_launcher, RunAsParams params);

}  // namespace qex
