/*
 * Finds the .NET Framework's install root and version folders in the registry and keeps what it
 * finds in the run context. GetDotNetFrameworkDir builds on GetDotNetInstallRoot and adds the
 * folder of a version whose policy key opens. Only found folders are kept, so a miss is looked up
 * again on the next call.
 */
#include "setup/integration/dotnet/dot_net_folders.h"

#include <memory>

#include "platform/registry.h"
#include "setup/system/registry_readers.h"

namespace qex {
namespace {

constexpr char kFrameworkKey[] = "SOFTWARE\\Microsoft\\.NETFramework";

struct FrameworkVersion {
  const char* policy;  // below the framework key
  const char* folder;
  int choice;  // the choice naming this version; choice 3 takes the newest present
};

// Newest first, as choice 3 takes the first present.
constexpr FrameworkVersion kVersions[] = {
    {"\\Policy\\v4.0", "v4.0.30319", 2},
    {"\\Policy\\v2.0", "v2.0.50727", 1},
    {"\\Policy\\v1.1", "v1.1.4322", 0},
};

// No view flag is passed, so the key is sought in the process's own registry view, unlike the
// install root.
bool PolicyKeyOpens(platform::Registry& registry, const char* policy) {
  std::unique_ptr<platform::RegistryKey> key;
  return registry.OpenKey(platform::RootKey::kLocalMachine, std::string(kFrameworkKey) + policy,
                          platform::kKeyQueryValue, key) == platform::kErrorSuccess;
}

}  // namespace

std::string GetDotNetInstallRoot(RunContext& ctx) {
  if (!ctx.DotNet.DotNetInstallRoot.empty()) return ctx.DotNet.DotNetInstallRoot;
  std::string root;
  uint32_t error = 0;
  if (!RegReadString(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                     platform::RootKey::kLocalMachine, kFrameworkKey, "InstallRoot", error, root) ||
      root.empty()) {
    return {};
  }
  if (root.back() != '\\') root += '\\';
  ctx.DotNet.DotNetInstallRoot = root;
  return root;
}

std::string GetDotNetFrameworkDir(RunContext& ctx, int choice) {
  // Has to come before the next line, which uses the choice as an array index.
  if (choice < 0 || choice > 3) return {};
  // A reference, so that the assignment in the loop fills the context's slot. Choice 3 has its own
  // slot and keeps its first answer even if a newer version appears later.
  std::string& cached = ctx.DotNet.DotNetFrameworkDirs[choice];
  if (!cached.empty()) return cached;
  const std::string root = GetDotNetInstallRoot(ctx);
  if (root.empty()) return {};
  for (const auto& version : kVersions) {
    if ((choice == version.choice || choice == 3) &&
        PolicyKeyOpens(*ctx.seams.registry, version.policy)) {
      cached = root + version.folder + "\\";
      return cached;
    }
  }
  return {};
}

}  // namespace qex
