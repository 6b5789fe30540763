#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace qex {

// Names in a shared folder (the temporary folder, the system folder) that no other process
// working there at the same time can take: each is created by this process before use, the first
// free number from 1 upward. Setups started together make and remove such names all the while,
// so a name found taken, or one that cannot be made while nothing has it (another process's
// entry of that name is being deleted), is passed over; only a missing folder, or a folder that
// lets no name be made, ends the search.

// A name made, or the system's error code of the last name tried when none could be.
struct UniqueName {
  std::string path;
  uint32_t error = 0;
};

// Creates and returns <folder><prefix><N>\ for the smallest N with no such file or folder.
// Raises EInOutError, with the system's error code, when no folder can be made.
std::string CreateUniqueFolder(platform::FileSystem& fs, const std::string& folder,
                               const std::string& prefix);

// Creates an empty <folder><stem><N><extension> for the smallest free N and returns its name.
// Raises EInOutError, with the system's error code, when no file can be made.
std::string CreateUniqueFile(platform::FileSystem& fs, const std::string& folder,
                             const std::string& stem, const std::string& extension);

// Creates an empty temporary file named as the system names them, <folder><prefix><X>.tmp with
// at most three characters of the prefix and X a number from 1 to FFFF in upper-case
// hexadecimal; `folder` with or without its trailing "\".
UniqueName CreateUniqueTempFile(platform::FileSystem& fs, const std::string& folder,
                                const std::string& prefix);

}  // namespace qex
