#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

// Registers (or unregisters) a COM library in the calling process by its extension, without
// regard to case: ".TLB" a type library, ".EXE" a local server (RegisterExeServer), anything else
// a library with DllRegisterServer, each with the file's folder as the current folder. False on
// any failure. On 64-bit Windows a library of the
// other bitness than this process cannot be loaded here: the system's regsvr32 of the library's
// bitness registers it in its own process (and so in the registry view of that bitness).
bool RegisterLibrary(const platform::Platform& seams, DebugLog& log, const std::string& file,
                     bool register_it);

// Starts the server with "/regserver" or "/unregserver" and does not wait; the program path is
// quoted so that blanks in it never start another program. True when it started; a failed start
// raises.
bool RegisterExeServer(platform::Processes& processes, const std::string& file, bool register_it);

// Runs the system's regsvr32 of the library's bitness silently ("<file>" /s, or /u /s), hidden,
// in the library's folder, and waits for it while `keep_waiting` answers true: the 64-bit one in
// the system folder (file-system redirection must be off for a 32-bit process), the 32-bit one in
// SysWOW64 (the system folder on a Windows without it). True when it ended with 0; otherwise
// `error_text` tells how it ended.
bool RegisterWithSystemServer(const platform::Platform& seams, const std::string& file,
                              bool register_it, bool library_is_64_bit,
                              const std::function<bool()>& keep_waiting, std::string& error_text);

}  // namespace qex
