#pragma once

#include <string>

#include "platform/platform.h"
#include "setup/context/write_gate.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

// Copies or moves every file below `source` (recursively) to the same relative place below
// `target`, making the folders on the way; when moving, a file already at the target is given
// normal attributes and deleted first. The first file that fails ends it with false. After a
// complete move the source folder is emptied (three passes) and removed.
bool TransferFolderFiles(platform::FileSystem& fs, DebugLog& log, const std::string& source,
                         const std::string& target, bool move, const WriteGate& write = {});

// The same with the wide-character file functions, so that names outside the ANSI code page are
// found and kept: the folders are taken from the ANSI texts given (a short form names them).
bool TransferFolderFilesW(const platform::Platform& seams, DebugLog& log, const std::string& source,
                          const std::string& target, bool move, const WriteGate& write = {});
// The same for folders named by their wide paths.
bool TransferFolderFilesW(const platform::Platform& seams, DebugLog& log,
                          const std::u16string& source, const std::u16string& target, bool move,
                          const WriteGate& write = {});

// Keeps a copy of an installer file: when `target` has a drive and the sizes of the two files
// differ (a missing file counts as empty), makes the target's folder (compressed when `compress`)
// and copies `source` over `target`.
void CacheInstallerFile(platform::FileSystem& fs, DebugLog& log, const std::string& source,
                        const std::string& target, bool compress);

}  // namespace qex
