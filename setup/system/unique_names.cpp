#include "setup/system/unique_names.h"

#include <cstdint>
#include <cstdio>

#include "platform/error_codes.h"
#include "setup/text/exceptions.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

// Names tried before giving up: far more setups than ever run at once.
constexpr int kMaxNames = 100000;
// The numbers a temporary file name can carry (four hexadecimal digits).
constexpr int kMaxTempFileNumber = 0xFFFF;
// Free names that could not be made before giving up: far more than the entries that all the
// setups running at once can be removing at one moment (each has at most three), yet few enough
// that a folder refusing every name is reported at once.
constexpr int kMaxRefusals = 256;

bool NameTaken(uint32_t error) {
  return error == platform::kErrorFileExists || error == platform::kErrorAlreadyExists;
}

// The first of the names `name_of` gives for 1 to `last` that `create` makes (it answers 0 or the
// system's error code).
template <typename NameOf, typename Create>
UniqueName FirstCreated(platform::FileSystem& fs, int last, NameOf name_of, Create create) {
  int refusals = 0;
  uint32_t error = platform::kErrorSuccess;
  for (int n = 1; n <= last; ++n) {
    const std::string path = name_of(n);
    error = create(path);
    if (error == platform::kErrorSuccess) return {path, error};
    // Without the folder no name can be made.
    if (error == platform::kErrorPathNotFound) break;
    // Refused while something has the name (a file where a folder is wanted, or the reverse).
    if (NameTaken(error) || fs.Attributes(path)) continue;
    if (++refusals == kMaxRefusals) break;
  }
  return {std::string(), error};
}

// <base><N><suffix>, raising EInOutError when none can be made.
template <typename Create>
std::string FirstNumbered(platform::FileSystem& fs, const std::string& base,
                          const std::string& suffix, Create create) {
  const UniqueName made = FirstCreated(
      fs, kMaxNames, [&](int n) { return base + std::to_string(n) + suffix; }, create);
  if (made.path.empty()) {
    throw EInOutError("Unable to create " + base + "<N>" + suffix + " (error " +
                      std::to_string(made.error) + ")");
  }
  return made.path;
}

}  // namespace

std::string CreateUniqueFolder(platform::FileSystem& fs, const std::string& folder,
                               const std::string& prefix) {
  return FirstNumbered(fs, folder + prefix, "",
                       [&fs](const std::string& p) { return fs.CreateNewFolderCode(p); }) +
         "\\";
}

std::string CreateUniqueFile(platform::FileSystem& fs, const std::string& folder,
                             const std::string& stem, const std::string& extension) {
  return FirstNumbered(fs, folder + stem, extension,
                       [&fs](const std::string& p) { return fs.CreateNewFileCode(p); });
}

UniqueName CreateUniqueTempFile(platform::FileSystem& fs, const std::string& folder,
                                const std::string& prefix) {
  const std::string base = AddBackslash(folder) + prefix.substr(0, 3);
  return FirstCreated(
      fs, kMaxTempFileNumber,
      [&base](int n) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(n));
        return base + digits + ".tmp";
      },
      [&fs](const std::string& p) { return fs.CreateNewFileCode(p); });
}

}  // namespace qex
