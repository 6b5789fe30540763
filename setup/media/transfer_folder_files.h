#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// Copies or moves every file below `source` (recursively) to the same relative place below
// `target`, making the folders on the way; when moving, a file already at the target is given
// normal attributes and deleted first. The first file that fails ends it with false. After a
// complete move the source folder is emptied (three passes) and removed.
bool TransferFolderFiles(RunContext& ctx, const std::string& source, const std::string& target,
                         bool move);

// Keeps a copy of an installer file: when `target` has a drive and the sizes of the two files
// differ (a missing file counts as empty), makes the target's folder (compressed when `compress`)
// and copies `source` over `target`.
void CacheInstallerFile(RunContext& ctx, const std::string& source, const std::string& target,
                        bool compress);

// A media folder name or a path of the media file table stays inside the folder it is joined
// to: relative, without drive, parent ("..") or empty components but for one trailing backslash.
bool IsContainedMediaPath(const std::string& path);

// The path names a parent folder ("..") somewhere: joined to a folder it may leave it.
bool HasParentReference(const std::string& path);

}  // namespace qex
