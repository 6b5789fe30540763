#include "setup/startup/temp_names.h"

#include "setup/text/exceptions.h"

namespace qex {
namespace {

// Names tried before giving up: far more setups than ever run at once.
constexpr int kMaxTries = 100000;

// The first free numbered name that `create` makes. A name that exists, or that another process
// takes first, is passed over; one that is free yet cannot be made ends the search.
template <typename Create>
std::string FirstCreated(RunContext& ctx, const std::string& base, const std::string& suffix,
                         Create create) {
  for (int n = 1; n <= kMaxTries; ++n) {
    std::string path = base + std::to_string(n) + suffix;
    if (ctx.seams.file_system->Attributes(path)) continue;
    if (create(path)) return path;
    if (!ctx.seams.file_system->Attributes(path)) break;
  }
  throw EInOutError("Unable to create " + base + "<N>" + suffix);
}

}  // namespace

std::string CreateUniqueFolder(RunContext& ctx, const std::string& folder,
                               const std::string& prefix) {
  std::string path = FirstCreated(ctx, folder + prefix, "", [&ctx](const std::string& p) {
    return ctx.seams.file_system->CreateNewFolder(p);
  });
  return path + "\\";
}

std::string CreateUniqueFile(RunContext& ctx, const std::string& folder, const std::string& stem,
                             const std::string& extension) {
  return FirstCreated(ctx, folder + stem, extension, [&ctx](const std::string& p) {
    return ctx.seams.file_system->CreateNewFile(p);
  });
}

}  // namespace qex
