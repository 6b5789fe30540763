#pragma once

#include "setup/context/run_context.h"

namespace qex {

// Writes the reserved variables of the engine's worker protocol directly into the store.
void SetReservedVariables(RunContext& ctx);

// Sets the predefined variables (source "Initialization") for a run whose installer package is
// ctx.Prologue.InstallerPackagePath.
void SetPredefinedVariables(RunContext& ctx);

// The registered owner and organization of Windows, read through the 64-bit registry view on
// 64-bit Windows; empty when unreadable.
void GetRegisteredOwner(RunContext& ctx, std::string& owner, std::string& organization);

}  // namespace qex
