#pragma once

#include <string>

#include "platform/file_system.h"

namespace qex {

// The engine's tests for files and folders; both switch the file calls to ANSI names first.
// A file exists whatever its date; a folder is not a file.
bool FileExistsAnsi(platform::FileSystem& fs, const std::string& file_name);
bool DirectoryExistsAnsi(platform::FileSystem& fs, const std::string& folder);

}  // namespace qex
