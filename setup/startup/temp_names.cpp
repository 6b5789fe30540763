#include "setup/startup/temp_names.h"

#include "setup/text/exceptions.h"

namespace qex {
namespace {

// Names tried before giving up: far more setups than ever run at once.
constexpr int kMaxTries = 100000;

// The first free numbered name that `create` makes. A name that exists, or that another process
// takes first, is passed over; one that is free yet cannot be made ends the search.
template <typename Create>
std::string FirstCreated(platform::FileSystem& fs, const std::string& base,
                         const std::string& suffix, Create create) {
  for (int n = 1; n <= kMaxTries; ++n) {
    std::string path = base + std::to_string(n) + suffix;
    if (fs.Attributes(path)) continue;
    if (create(path)) return path;
    if (!fs.Attributes(path)) break;
  }
  throw EInOutError("Unable to create " + base + "<N>" + suffix);
}

}  // namespace

std::string CreateUniqueFolder(platform::FileSystem& fs, const std::string& folder,
                               const std::string& prefix) {
  std::string path = FirstCreated(fs, folder + prefix, "",
                                  [&fs](const std::string& p) { return fs.CreateNewFolder(p); });
  return path + "\\";
}

std::string CreateUniqueFile(platform::FileSystem& fs, const std::string& folder,
                             const std::string& stem, const std::string& extension) {
  return FirstCreated(fs, folder + stem, extension,
                      [&fs](const std::string& p) { return fs.CreateNewFile(p); });
}

}  // namespace qex
