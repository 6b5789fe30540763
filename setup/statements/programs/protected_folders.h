#pragma once

#include <optional>
#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The absolute form of a path with "." and ".." taken out; nullopt for a path that is not
// absolute (no drive and root, no share) or that climbs above its root.
std::optional<std::string> NormalizedAbsolutePath(const std::string& path);

// Why a recursive deletion below `folder` is refused, or nullopt when it may go ahead: an empty
// or relative folder, a drive or share root, the Windows and system folders, the program files
// folders, and the profiles folder, the user's profile and the common application data. A
// mistyped variable must never wipe a disk or the system.
std::optional<std::string> RefusedDeletionReason(const platform::Platform& seams,
                                                 const std::string& folder);

}  // namespace qex
