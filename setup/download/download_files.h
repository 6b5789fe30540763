#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/context/run_context.h"

namespace qex {

// A download is written under this name beside its target and takes the target's name only when
// it is complete, so that a broken download never leaves a file that looks finished.
std::string PartialFileName(std::string_view target);
// Beside the partial file: the server's validator (entity tag or date) of the file it holds, so
// that a resumed download can tell whether the server still has the same file.
std::string ValidatorFileName(std::string_view target);

// The target names a file in the folder it names: no part of its path is ".." (or any other
// name of dots and blanks alone, which the system reads as a step up or as nothing).
bool TargetStaysInFolder(std::string_view target);

// Gives the complete partial file the target's name, replacing the target, and removes the
// validator kept for it. The partial file must hold `expected` bytes (any number when `expected`
// is 0). False, and the reason in the debug log, otherwise.
bool CommitDownload(platform::FileSystem& files, DebugLog& log, const std::string& partial,
                    const std::string& target, uint64_t expected);

}  // namespace qex
