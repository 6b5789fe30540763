#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The engine's tests for files and folders; both switch the file calls to ANSI names first.
// A file exists whatever its date; a folder is not a file.
bool FileExistsAnsi(RunContext& ctx, const std::string& file_name);
bool DirectoryExistsAnsi(RunContext& ctx, const std::string& folder);

}  // namespace qex
