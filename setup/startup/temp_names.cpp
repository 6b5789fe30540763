#include "setup/startup/temp_names.h"

#include <cstdint>

#include "platform/error_codes.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

// Names tried before giving up: far more setups than ever run at once.
constexpr int kMaxNames = 100000;
// Free names that could not be made before giving up: far more than the entries that all the
// setups running at once can be removing at one moment (each has at most three), yet few enough
// that a folder refusing every name is reported at once.
constexpr int kMaxRefusals = 256;

bool NameTaken(uint32_t error) {
  return error == platform::kErrorFileExists || error == platform::kErrorAlreadyExists;
}

// The first numbered name that `create` makes (it answers 0 or the system's error code).
template <typename Create>
std::string FirstCreated(platform::FileSystem& fs, const std::string& base,
                         const std::string& suffix, Create create) {
  const std::string pattern = base + "<N>" + suffix;
  int refusals = 0;
  uint32_t error = platform::kErrorSuccess;
  for (int n = 1; n <= kMaxNames; ++n) {
    const std::string path = base + std::to_string(n) + suffix;
    error = create(path);
    if (error == platform::kErrorSuccess) return path;
    // Without the folder no name can be made.
    if (error == platform::kErrorPathNotFound) break;
    // Refused while something has the name (a file where a folder is wanted, or the reverse).
    if (NameTaken(error) || fs.Attributes(path)) continue;
    if (++refusals == kMaxRefusals) break;
  }
  throw EInOutError("Unable to create " + pattern + " (error " + std::to_string(error) + ")");
}

}  // namespace

std::string CreateUniqueFolder(platform::FileSystem& fs, const std::string& folder,
                               const std::string& prefix) {
  std::string path = FirstCreated(
      fs, folder + prefix, "", [&fs](const std::string& p) { return fs.CreateNewFolderCode(p); });
  return path + "\\";
}

std::string CreateUniqueFile(platform::FileSystem& fs, const std::string& folder,
                             const std::string& stem, const std::string& extension) {
  return FirstCreated(fs, folder + stem, extension,
                      [&fs](const std::string& p) { return fs.CreateNewFileCode(p); });
}

}  // namespace qex
