/*
 * Removes registry values, keys and whole trees, and lists names, with the caller's view flag
 * applied to each open and delete. The removals hand back the error of the deciding call, and the
 * two listings share one loop that differs only in the member function it calls.
 */
#include "setup/system/registry_keys.h"

#include <memory>
#include <vector>

namespace qex {
namespace {

using NameAt = uint32_t (platform::RegistryKey::*)(uint32_t, std::string&);

bool JoinedNames(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                 const std::string& key, NameAt name_at, std::string& text) {
  std::unique_ptr<platform::RegistryKey> handle;
  if (registry.OpenKey(root, key, platform::kKeyRead | view_flag, handle) !=
      platform::kErrorSuccess) {
    return false;
  }
  // Cleared only after the key opened, so a failed open leaves the caller's text alone.
  text.clear();
  std::string name;
  // Ends on whatever error comes first, not just the end of the list. The separator depends on the
  // index, not on `text` being empty, so an empty first name still counts: "" and "b" give
  // "\r\nb".
  for (uint32_t index = 0; ((*handle).*name_at)(index, name) == platform::kErrorSuccess; ++index) {
    if (index > 0) text += "\r\n";
    text += name;
  }
  return true;
}

// Windows keeps keys at most this many levels deep; a deeper walk can only come from a link.
constexpr int kMaxKeyDepth = 512;

uint32_t RemoveTree(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                    const std::string& key, int depth) {
  if (depth > kMaxKeyDepth) return platform::kErrorInvalidData;
  // All names are gathered before the first deletion, since deleting while enumerating would shift
  // the indexes and skip subkeys. The inner block releases the handle before the recursion, so no
  // level keeps its key open while it or its subkeys are deleted.
  std::vector<std::string> subkeys;
  {
    std::unique_ptr<platform::RegistryKey> handle;
    const uint32_t error = registry.OpenKey(root, key, platform::kKeyRead | view_flag, handle);
    if (error != platform::kErrorSuccess) return error;
    std::string name;
    for (uint32_t index = 0; handle->SubKeyNameAt(index, name) == platform::kErrorSuccess;
         ++index) {
      subkeys.push_back(name);
    }
  }
  // A subkey that stays makes the key's own deletion fail, which reports it.
  for (const std::string& name : subkeys)
    RemoveTree(registry, view_flag, root, key + "\\" + name, depth + 1);
  return registry.DeleteKey(root, key, view_flag);
}

}  // namespace

bool RegRemoveValue(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                    const std::string& key, const std::string& name, uint32_t& error) {
  std::unique_ptr<platform::RegistryKey> handle;
  error = registry.OpenKey(root, key, platform::kKeyWrite | view_flag, handle);
  // Deletes only through a handle that opened; otherwise the open error stands.
  if (error == platform::kErrorSuccess) error = handle->DeleteValue(name);
  return error == platform::kErrorSuccess;
}

bool RegRemoveKey(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                  const std::string& key, uint32_t& error) {
  error = registry.DeleteKey(root, key, view_flag);
  return error == platform::kErrorSuccess;
}

bool RegRemoveKeyTree(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                      const std::string& key, uint32_t& error) {
  // The empty path is refused before anything is opened, because walking it would delete the
  // subkeys of the root. The named key itself counts as depth 1.
  error = key.empty() ? platform::kErrorInvalidData : RemoveTree(registry, view_flag, root, key, 1);
  return error == platform::kErrorSuccess;
}

bool RegGetValueNames(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                      const std::string& key, std::string& text) {
  return JoinedNames(registry, view_flag, root, key, &platform::RegistryKey::ValueNameAt, text);
}

bool RegGetKeyNames(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                    const std::string& key, std::string& text) {
  return JoinedNames(registry, view_flag, root, key, &platform::RegistryKey::SubKeyNameAt, text);
}

}  // namespace qex
