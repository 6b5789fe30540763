#pragma once

#include <string>

#include "setup/context/run_context.h"
#include "setup/run/script_host.h"

namespace qex {

// Source tag of the values the bootstrap sets.
inline constexpr char kBootstrapSource[] = "Bootstrap";

// Works out the installed-instance state of the product: the identity (instance.dat beside the
// executable may replace it), the default target and package folders, the media root,
// NEEDSUPGRADE, MAINTENANCE and what an installed or older instance left in the engine cache.
// Runs in the prologue and again whenever OVERRIDECACHE changes.
void RunBootstrap(RunContext& ctx, ScriptHost& host);

// Replaces the installer property list by the lines of a saved list (<base>.par) when it exists.
void LoadInstallerPropertiesWhenPresent(RunContext& ctx, const std::string& file);
// The pin list the installed product left (one entry a line), when its file is there.
void LoadPinListWhenPresent(RunContext& ctx, const std::string& file);

}  // namespace qex
