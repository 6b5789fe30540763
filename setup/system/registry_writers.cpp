#include "setup/system/registry_writers.h"

#include <memory>

#include "setup/system/registry_data.h"

namespace qex {

bool RegWriteValue(RunContext& ctx, platform::RootKey root, const std::string& key,
                   const std::string& name, uint32_t& error, std::string_view data, uint32_t type) {
  std::unique_ptr<platform::RegistryKey> handle;
  error =
      ctx.seams.registry->CreateKey(root, key, platform::kKeyWrite | ctx.RegistryViewFlag, handle);
  if (error == platform::kErrorSuccess) error = handle->SetValue(name, type, data);
  return error == platform::kErrorSuccess;
}

bool RegWriteString(RunContext& ctx, platform::RootKey root, const std::string& key,
                    const std::string& name, uint32_t& error, const std::string& text) {
  return RegWriteValue(ctx, root, key, name, error, text + '\0', platform::kRegSz);
}

bool RegWriteExpandString(RunContext& ctx, platform::RootKey root, const std::string& key,
                          const std::string& name, uint32_t& error, const std::string& text) {
  return RegWriteValue(ctx, root, key, name, error, text + '\0', platform::kRegExpandSz);
}

bool RegWriteMultiString(RunContext& ctx, platform::RootKey root, const std::string& key,
                         const std::string& name, uint32_t& error, const std::string& text) {
  return RegWriteValue(ctx, root, key, name, error, text + std::string(2, '\0'),
                       platform::kRegMultiSz);
}

bool RegWriteDWord(RunContext& ctx, platform::RootKey root, const std::string& key,
                   const std::string& name, uint32_t& error, uint32_t value) {
  return RegWriteValue(ctx, root, key, name, error, DwordData(value), platform::kRegDword);
}

bool RegWriteBinary(RunContext& ctx, platform::RootKey root, const std::string& key,
                    const std::string& name, uint32_t& error, std::string_view bytes) {
  return RegWriteValue(ctx, root, key, name, error, bytes, platform::kRegBinary);
}

}  // namespace qex
