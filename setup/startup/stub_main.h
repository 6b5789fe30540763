#pragma once

#include <cstdint>
#include <string>

#include "setup/context/run_context.h"
#include "setup/startup/startup_ui.h"
#include "setup/startup/stub_host.h"

namespace qex {

// Exit codes of the start-up.
inline constexpr int32_t kExitNoScript = 13;
inline constexpr int32_t kExitResourceMissing = 14;
inline constexpr int32_t kExitResourceDecompression = 15;
inline constexpr int32_t kExitRuntimeError = 11;

// The text of the box shown when the setup program carries no script.
inline constexpr char kForInternalUseOnly[] = "For internal use only";

// The main block of the setup program: reads the command line, makes the support folder, shows
// the start-up forms, reads the script appended to the program, extracts the resource archive
// <base>.res, preloads the dialogs and runs the script; then removes the support folder. Returns
// the process exit code: 13 without a script, 14 without the archive, 15 when it cannot be
// extracted, 11 after a runtime error, else the code the run set (0 when none).
int32_t StubMain(RunContext& ctx, StartupUi& ui, StubHost& host);

// The file of a dialog definition: <support folder><name>.wzd.
std::string ResolveDialogPath(const RunContext& ctx, const std::string& name);

}  // namespace qex
