#pragma once

#include <functional>
#include <string>

#include "setup/context/run_context.h"
#include "setup/run/run_end.h"
#include "setup/run/script_host.h"
#include "setup/script/statement_catalogue.h"

namespace qex {

// Called with the 1-based number of each statement before it runs; false ends the run.
using StatementCallback = std::function<bool(int statement_number)>;

// Runs the script of ctx.Script: the prologue, then the statements in order with the built-in
// statements of `statements` and the plug-in statements through the host, then the run end.
// A name the catalogue does not list does nothing; a pending statement raises its runtime
// error. A statement that raises an exception ends the run with the runtime-error message (no
// message box in silent mode) and the exit code 11 unless the script set one. `msi_path` is
// <support folder><base name>.msi.
RunEnd ExecuteScript(RunContext& ctx, ScriptHost& host, const StatementCatalogue& statements,
                     const std::string& msi_path, const StatementCallback& callback = {});

// ExecuteScript, then the cache step (not after a removed medium).
RunEnd RunScript(RunContext& ctx, ScriptHost& host, const StatementCatalogue& statements,
                 const std::string& msi_path);

}  // namespace qex
