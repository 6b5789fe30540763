#pragma once

#include <string>

#include "platform/file_system.h"

namespace qex {

// Names in the temporary folder that no other setup running at the same time can take: each is
// created by this process before use, the first free number from 1 upward.

// Creates and returns <folder><prefix><N>\ for the smallest N with no such file or folder.
// Raises EInOutError when no folder can be made.
std::string CreateUniqueFolder(platform::FileSystem& fs, const std::string& folder,
                               const std::string& prefix);

// Creates an empty <folder><stem><N><extension> for the smallest free N and returns its name.
// Raises EInOutError when no file can be made.
std::string CreateUniqueFile(platform::FileSystem& fs, const std::string& folder,
                             const std::string& stem, const std::string& extension);

}  // namespace qex
