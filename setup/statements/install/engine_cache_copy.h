#pragma once

#include <string>

#include "setup/run/script_run.h"

namespace qex {

// The package's folder in the engine cache: <engine cache root for ALLUSERS><package code>\.
std::string PackageCacheFolder(RunContext& ctx);

// After an installation (or advertisement): fills the package's cache folder with what a
// maintenance run needs: the setup program, its package, resource archive, archive library and
// bitmap, the feature selections (.dat), the installer property record (.par), the pin list
// (.lnk) and the run language (.lan). Under the native engine the pin list is applied. Copies that
// fail are logged and skipped.
void FillEngineCache(ScriptRun& run, bool native);

// After a removal: deletes the package's cache folder unless SAVEDATA (or MODIFY under the native
// engine) keeps it; a folder that cannot be deleted is moved aside and deleted at restart.
void RemoveEngineCache(ScriptRun& run, bool native);

}  // namespace qex
