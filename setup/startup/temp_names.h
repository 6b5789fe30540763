#pragma once

#include <string>

#include "platform/file_system.h"

namespace qex {

// Names in the temporary folder that no other setup running at the same time can take: each is
// created by this process before use, the first free number from 1 upward. Setups started
// together make and remove such names all the while, so a name found taken, or one that cannot
// be made while nothing has it (another run's entry of that name is being removed), is passed
// over; only a folder that lets no name be made ends the search.

// Creates and returns <folder><prefix><N>\ for the smallest N with no such file or folder.
// Raises EInOutError, with the system's error code, when no folder can be made.
std::string CreateUniqueFolder(platform::FileSystem& fs, const std::string& folder,
                               const std::string& prefix);

// Creates an empty <folder><stem><N><extension> for the smallest free N and returns its name.
// Raises EInOutError, with the system's error code, when no file can be made.
std::string CreateUniqueFile(platform::FileSystem& fs, const std::string& folder,
                             const std::string& stem, const std::string& extension);

}  // namespace qex
