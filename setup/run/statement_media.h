#pragma once

#include <string>

#include "setup/context/run_context.h"
#include "setup/run/script_host.h"

namespace qex {

// Fetches the media of `media_folder` into the engine cache (cache mode 2) before a statement
// that needs them, unless an earlier failure gave up on media (ABORTEDONERROR). A failure is
// shown (unless silent, with the progress display paused); under ABORTONERROR the native changes
// are rolled back and the run must end (false), otherwise ABORTEDONERROR is set and the run goes
// on without the media.
bool FetchStatementMedia(RunContext& ctx, ScriptHost& host, const std::string& media_folder);

}  // namespace qex
