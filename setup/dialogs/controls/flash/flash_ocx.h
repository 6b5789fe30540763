#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// Whether the Flash control library shipped with the setup (`flash_ocx_path`) has a higher file
// version than every "*flash*.ocx" in the system folder and its subfolders. The shipped file's
// own version is read; it is not copied into the system folder for that.
bool ShippedFlashIsNewer(RunContext& ctx, const std::string& flash_ocx_path);

// Puts the shipped library in the system folder as flash.ocx and registers it there
// (DllRegisterServer). An installed flash.ocx of the same or a higher version is kept (and
// registered); the copy is made to a new file beside it and renamed over it, so a failed copy
// never leaves a half-written library. False without `auto_register`, when the library cannot
// be put in place or its registration fails.
bool RegisterFlashOcx(RunContext& ctx, const std::string& flash_ocx_path, bool auto_register);

}  // namespace qex
