#pragma once

#include <cstdint>
#include <string>

#include "platform/system_info.h"

namespace qex {

// Desktop composition is on (Windows Vista and later).
bool IsCompositionEnabled(platform::SystemInfo& system_info);
// The 32-bit system folder of 64-bit Windows; empty elsewhere.
std::string GetSystemWow64Folder(platform::SystemInfo& system_info);
// A server edition of Windows; false when that cannot be read.
bool IsServerOS(platform::SystemInfo& system_info);
// "X86", "IA64", "AMD64" or "UNKNOWN" for the native processor.
std::string GetProcessorArchitecture(platform::SystemInfo& system_info);
// Horizontal pixels per inch of the screen; -1 when that cannot be read.
int GetScreenDpi(platform::SystemInfo& system_info);

}  // namespace qex
