#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The .NET Framework's install root ("InstallRoot" of HKEY_LOCAL_MACHINE
// SOFTWARE\Microsoft\.NETFramework, read in the registry view of the flag) with a trailing
// backslash; empty when there is none. A found root is kept in the run context.
std::string GetDotNetInstallRoot(RunContext& ctx);

// The framework folder of a version choice: 0 version 1.1, 1 version 2.0, 2 version 4.0,
// 3 the newest of them present. A version counts as present when its policy key opens. Empty
// when the choice's version (or the install root) is missing or the choice is out of range; a
// found folder is kept in the run context.
std::string GetDotNetFrameworkDir(RunContext& ctx, int choice);

}  // namespace qex
