#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// Registers (or unregisters) a COM library in the calling process by its extension, without
// regard to case: ".TLB" a type library, ".EXE" a local server (RegisterExeServer), anything else
// a library with DllRegisterServer. False on any failure.
bool RegisterLibrary(RunContext& ctx, const std::string& file, bool register_it);

// Starts the server with "/regserver" or "/unregserver" and does not wait; the program path is
// quoted so that blanks in it never start another program. True when it started; a failed start
// raises.
bool RegisterExeServer(RunContext& ctx, const std::string& file, bool register_it);

}  // namespace qex
