#pragma once

#include <string>

#include "platform/registry.h"
#include "setup/context/run_context.h"

namespace qex {

// Files in use, which the engine replaces or removes at the next restart of Windows.

// Deletes the file (normal attributes first). True when it is still there, locked. A locked
// file with `allow_rename` is renamed to <file>.<n> (the first free n from 0), that name is
// scheduled for deletion at restart, `renamed` is set and the result is false. A missing file
// gives false.
bool DeleteOrRenameLockedFile(const platform::Platform& seams, DebugLog& log,
                              const std::string& file, bool allow_rename, bool& renamed);

// Creates an empty file "<engine cache root><package code>\move.<n>" (the first free n from 0,
// the folder created when missing) and gives its name; empty when none can be created.
std::string CreateMoveFile(RunContext& ctx);

// Has `source` moved over `target` at the next restart, or deleted when `target` is empty (the
// wininit.ini "Rename" section on Windows 9x).
bool MoveFileOnRestart(const platform::Platform& seams, const std::string& source,
                       const std::string& target);

// Registers a command for the next logon (RunOnce of the machine for all users, else of the
// user, in the package's registry view): an .exe file as "<file>" /regserver, anything else as
// <command> "<file>" /s. A failure is written to the debug log.
void AddRunOnceRegistration(RunContext& ctx, const std::string& command, const std::string& file);

// The key holds no subkey, no named value and no default value (a missing key counts as empty).
bool IsRegistryKeyEmpty(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                        const std::string& key);
// The folder holds nothing.
bool IsFolderEmpty(platform::FileSystem& fs, const std::string& folder);

}  // namespace qex
