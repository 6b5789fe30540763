#pragma once

#include <string_view>

#include "setup/context/run_context.h"

namespace qex {

// Queues a property for the package's next installer run (ctx.Installer): the name and the value
// with every CR LF as "$NEWLINE$". A name queued twice stays twice; the later one is written last.
void QueueInstallerProperty(RunContext& ctx, std::string_view name, std::string_view value);

}  // namespace qex
