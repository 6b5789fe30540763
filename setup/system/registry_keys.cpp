#include "setup/system/registry_keys.h"

#include <memory>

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

bool RegGetValueNames(RunContext& ctx, platform::RootKey root, const std::string& key,
                      std::string& text) {
  return JoinedNames(ctx, root, key, &platform::RegistryKey::ValueNameAt, text);
}

bool RegGetKeyNames(RunContext& ctx, platform::RootKey root, const std::string& key,
                    std::string& text) {
  return JoinedNames(ctx, root, key, &platform::RegistryKey::SubKeyNameAt, text);
}

}  // namespace qex
