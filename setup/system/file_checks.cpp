/*
 * Reads a path's attributes and tests the directory bit; a path whose attributes cannot be read is
 * neither a file nor a folder, so both checks give false.
 */
#include "setup/system/file_checks.h"

namespace qex {

bool FileExistsAnsi(platform::FileSystem& fs, const std::string& file_name) {
  fs.SetFileApisToAnsi();
  auto attributes = fs.Attributes(file_name);
  return attributes && (*attributes & platform::kFileAttributeDirectory) == 0;
}

bool DirectoryExistsAnsi(platform::FileSystem& fs, const std::string& folder) {
  fs.SetFileApisToAnsi();
  auto attributes = fs.Attributes(folder);
  return attributes && (*attributes & platform::kFileAttributeDirectory) != 0;
}

}  // namespace qex
