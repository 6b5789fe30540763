#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The framework's global assembly cache utility in two versions, which the setup's author may
// have had added to the setup program as data resources (the packer's option): they are the
// platform vendor's files, not ours. Each routine writes its version's files into the support
// folder and gives the executable's path; empty, with a debug-log line, when the program carries
// no such utility or its files cannot be written.

// The 4.0 utility: resources MGACY, MGACEY and MGACEZ as mgacy.exe, mgacy.exe.config and
// gacutlrc.dll.
std::string ExtractGacUtility40(RunContext& ctx);
// The 2.0 utility: resources MGAC and MGACEX as mgac.exe and mgac.exe.config.
std::string ExtractGacUtility20(RunContext& ctx);

}  // namespace qex
