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

// On the Windows Installer path: the advertisement marker folder "__ad" in the package's cache
// folder is made (compressed as Quib_COMPRESS_INSTALLER_CACHE says) after an advertisement and
// taken away after any other run.
void UpdateAdvertiseMarker(RunContext& ctx, bool advertised);

// After a removal: deletes the package's cache folder unless SAVEDATA (or MODIFY under the native
// engine) keeps it; a folder that cannot be deleted is moved aside and deleted at restart.
void RemoveEngineCache(ScriptRun& run, bool native);

}  // namespace qex
