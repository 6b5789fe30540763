#pragma once

#include <string>

#include "setup/native/native_thread.h"
#include "setup/native/native_undo.h"

namespace qex {

// Self-registration of installed files (COM servers) on the native worker.

// Registers or unregisters `file` with the retry pattern: a program (".EXE", any case) is
// started with "/regserver" or "/unregserver"; a library through the system's regsvr32 of its
// bitness (RegisterWithSystemServer), with the package platform of the library's bitness and
// file-system redirection off.
StepEnd RegisterNativeFile(TNativeThread& thread, const std::string& file, bool register_it);

// Registers at the next logon a file that replaces `target` only at restart; `written` is the
// file that holds the new bytes until then (its bitness chooses the regsvr32).
void RegisterNativeFileAtLogon(TNativeThread& thread, const std::string& written,
                               const std::string& target);

}  // namespace qex
