#include "setup/system/registry_keys.h"

#include <memory>
#include <vector>

namespace qex {
namespace {

using NameAt = uint32_t (platform::RegistryKey::*)(uint32_t, std::string&);

bool JoinedNames(RunContext& ctx, platform::RootKey root, const std::string& key, NameAt name_at,
                 std::string& text) {
  std::unique_ptr<platform::RegistryKey> handle;
  if (ctx.seams.registry->OpenKey(root, key, platform::kKeyRead | ctx.RegistryViewFlag, handle) !=
      platform::kErrorSuccess) {
    return false;
  }
  text.clear();
  std::string name;
  for (uint32_t index = 0; ((*handle).*name_at)(index, name) == platform::kErrorSuccess; ++index) {
    if (index > 0) text += "\r\n";
    text += name;
  }
  return true;
}

// Windows keeps keys at most this many levels deep; a deeper walk can only come from a link.
constexpr int kMaxKeyDepth = 512;

uint32_t RemoveTree(RunContext& ctx, platform::RootKey root, const std::string& key, int depth) {
  if (depth > kMaxKeyDepth) return platform::kErrorInvalidData;
  std::vector<std::string> subkeys;
  {
    std::unique_ptr<platform::RegistryKey> handle;
    const uint32_t error =
        ctx.seams.registry->OpenKey(root, key, platform::kKeyRead | ctx.RegistryViewFlag, handle);
    if (error != platform::kErrorSuccess) return error;
    std::string name;
    for (uint32_t index = 0; handle->SubKeyNameAt(index, name) == platform::kErrorSuccess;
         ++index) {
      subkeys.push_back(name);
    }
  }
  // A subkey that stays makes the key's own deletion fail, which reports it.
  for (const std::string& name : subkeys) RemoveTree(ctx, root, key + "\\" + name, depth + 1);
  return ctx.seams.registry->DeleteKey(root, key, ctx.RegistryViewFlag);
}

}  // namespace

bool RegRemoveValue(RunContext& ctx, platform::RootKey root, const std::string& key,
                    const std::string& name, uint32_t& error) {
  std::unique_ptr<platform::RegistryKey> handle;
  error =
      ctx.seams.registry->OpenKey(root, key, platform::kKeyWrite | ctx.RegistryViewFlag, handle);
  if (error == platform::kErrorSuccess) error = handle->DeleteValue(name);
  return error == platform::kErrorSuccess;
}

bool RegRemoveKey(RunContext& ctx, platform::RootKey root, const std::string& key,
                  uint32_t& error) {
  error = ctx.seams.registry->DeleteKey(root, key, ctx.RegistryViewFlag);
  return error == platform::kErrorSuccess;
}

bool RegRemoveKeyTree(RunContext& ctx, platform::RootKey root, const std::string& key,
                      uint32_t& error) {
  error = key.empty() ? platform::kErrorInvalidData : RemoveTree(ctx, root, key, 1);
  return error == platform::kErrorSuccess;
}

bool RegGetValueNames(RunContext& ctx, platform::RootKey root, const std::string& key,
                      std::string& text) {
  return JoinedNames(ctx, root, key, &platform::RegistryKey::ValueNameAt, text);
}

bool RegGetKeyNames(RunContext& ctx, platform::RootKey root, const std::string& key,
                    std::string& text) {
  return JoinedNames(ctx, root, key, &platform::RegistryKey::SubKeyNameAt, text);
}

}  // namespace qex
