#pragma once

#include "setup/context/run_context.h"

namespace qex {

// Makes sure the setup's original sources are at hand before an install action that copies from
// them runs at once. The sources are recognized by the media marker (RunContext::MediaMarker) in
// the data folder. Outside maintenance, in cache mode 2 (the sources are cached) or with the marker
// present: true at once. Otherwise the user is asked for the sources' folder (never in a silent
// run) until it, or its "data\" subfolder, holds the marker, which then becomes the data folder;
// when the user gives up, LASTERROR tells why and the result is false.
bool AcquireNativeSources(RunContext& ctx);

}  // namespace qex
