/*
 * Hands out loaded caches that report back to the FakeAssemblyCache that made them. Load logs the
 * path and gives a cache only for a listed one; the cache's calls are appended to the owner's list
 * and answer its `result`.
 */
#include "platform/fake/fake_assembly_cache.h"

#include <utility>

namespace platform {
namespace {

class Loaded : public LoadedAssemblyCache {
 public:
  // The owner is held by reference and must outlive the cache, whose destructor still counts
  // `loaded` down.
  explicit Loaded(FakeAssemblyCache& owner) : owner_(owner) { ++owner_.loaded; }
  ~Loaded() override { --owner_.loaded; }

  int32_t InstallAssembly(const std::string& manifest_path, uint32_t flags,
                          const AssemblyInstallReference& reference) override {
    owner_.calls.push_back({"install", manifest_path, flags, reference});
    return owner_.result;
  }

  int32_t UninstallAssembly(const std::string& assembly_name,
                            const AssemblyInstallReference* reference) override {
    // Uninstalling has no flags, so 0 is recorded; a null reference is recorded as absent.
    FakeAssemblyCache::Call call{"uninstall", assembly_name, 0, std::nullopt};
    if (reference != nullptr) call.reference = *reference;
    owner_.calls.push_back(std::move(call));
    return owner_.result;
  }

 private:
  FakeAssemblyCache& owner_;
};

}  // namespace

std::unique_ptr<LoadedAssemblyCache> FakeAssemblyCache::Load(const std::string& fusion_path) {
  load_attempts.push_back(fusion_path);
  if (!fusion_paths.contains(fusion_path)) return nullptr;
  return std::make_unique<Loaded>(*this);
}

}  // namespace platform
