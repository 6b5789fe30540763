#include "setup/system/file_checks.h"

namespace qex {

bool FileExistsAnsi(RunContext& ctx, const std::string& file_name) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  fs.SetFileApisToAnsi();
  auto attributes = fs.Attributes(file_name);
  return attributes && (*attributes & platform::kFileAttributeDirectory) == 0;
}

bool DirectoryExistsAnsi(RunContext& ctx, const std::string& folder) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  fs.SetFileApisToAnsi();
  auto attributes = fs.Attributes(folder);
  return attributes && (*attributes & platform::kFileAttributeDirectory) != 0;
}

}  // namespace qex
