#pragma once

#include <cstdint>
#include <string>

#include "setup/context/run_context.h"

namespace qex {

// Desktop composition is on (Windows Vista and later).
bool IsCompositionEnabled(RunContext& ctx);
// The 32-bit system folder of 64-bit Windows; empty elsewhere.
std::string GetSystemWow64Folder(RunContext& ctx);
// A server edition of Windows; false when that cannot be read.
bool IsServerOS(RunContext& ctx);
// "X86", "IA64", "AMD64" or "UNKNOWN" for the native processor.
std::string GetProcessorArchitecture(RunContext& ctx);
// Horizontal pixels per inch of the screen; -1 when that cannot be read.
int GetScreenDpi(RunContext& ctx);

}  // namespace qex
