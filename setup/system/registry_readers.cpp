#include "setup/system/registry_readers.h"

#include <memory>
#include <optional>
#include <utility>

#include "setup/system/registry_data.h"

namespace qex {
namespace {

// The stored value, or the Windows error of opening the key or reading the value.
uint32_t Query(RunContext& ctx, platform::RootKey root, const std::string& key,
               const std::string& name, platform::RegistryValue& value) {
  std::unique_ptr<platform::RegistryKey> handle;
  uint32_t error =
      ctx.seams.registry->OpenKey(root, key, platform::kKeyRead | ctx.RegistryViewFlag, handle);
  if (error == platform::kErrorSuccess) error = handle->QueryValue(name, value);
  return error;
}

bool ReadText(RunContext& ctx, platform::RootKey root, const std::string& key,
              const std::string& name, uint32_t& error, std::string& text, uint32_t type) {
  std::string data;
  if (!RegReadValue(ctx, root, key, name, error, data, type)) return false;
  text = WithoutTerminatingNul(data);
  return true;
}

// Splits a value path at its last backslash.
bool SplitValuePath(const std::string& path, std::string& key, std::string& name) {
  const size_t separator = path.rfind('\\');
  if (separator == std::string::npos) return false;
  key = path.substr(0, separator);
  name = path.substr(separator + 1);
  return true;
}

}  // namespace

bool RegReadValue(RunContext& ctx, platform::RootKey root, const std::string& key,
                  const std::string& name, uint32_t& error, std::string& data, uint32_t type) {
  platform::RegistryValue value;
  error = Query(ctx, root, key, name, value);
  if (error != platform::kErrorSuccess || value.type != type) return false;
  data = std::move(value.data);
  return true;
}

bool RegReadString(RunContext& ctx, platform::RootKey root, const std::string& key,
                   const std::string& name, uint32_t& error, std::string& text) {
  return ReadText(ctx, root, key, name, error, text, platform::kRegSz);
}

bool RegReadExpandString(RunContext& ctx, platform::RootKey root, const std::string& key,
                         const std::string& name, uint32_t& error, std::string& text) {
  return ReadText(ctx, root, key, name, error, text, platform::kRegExpandSz);
}

bool RegReadMultiString(RunContext& ctx, platform::RootKey root, const std::string& key,
                        const std::string& name, uint32_t& error, std::string& text) {
  return ReadText(ctx, root, key, name, error, text, platform::kRegMultiSz);
}

bool RegReadDWord(RunContext& ctx, platform::RootKey root, const std::string& key,
                  const std::string& name, uint32_t& error, uint32_t& value) {
  std::string data;
  if (!RegReadValue(ctx, root, key, name, error, data, platform::kRegDword)) return false;
  const std::optional<uint32_t> number = DwordFromData(data);
  if (!number) {
    error = platform::kErrorInvalidData;
    return false;
  }
  value = *number;
  return true;
}

bool RegReadMultiStringPath(RunContext& ctx, platform::RootKey root, const std::string& path,
                            std::string& text) {
  std::string key;
  std::string name;
  uint32_t error = 0;
  return SplitValuePath(path, key, name) && RegReadMultiString(ctx, root, key, name, error, text);
}

bool RegReadBinaryPath(RunContext& ctx, platform::RootKey root, const std::string& path,
                       std::string& bytes) {
  std::string key;
  std::string name;
  uint32_t error = 0;
  return SplitValuePath(path, key, name) &&
         RegReadValue(ctx, root, key, name, error, bytes, platform::kRegBinary);
}

bool RegKeyHasDefaultValue(RunContext& ctx, platform::RootKey root, const std::string& key) {
  return RegValueExists(ctx, root, key, "");
}

bool RegValueExists(RunContext& ctx, platform::RootKey root, const std::string& key,
                    const std::string& name) {
  platform::RegistryValue value;
  return Query(ctx, root, key, name, value) == platform::kErrorSuccess;
}

bool RegGetValueType(RunContext& ctx, platform::RootKey root, const std::string& key,
                     const std::string& name, uint32_t& type) {
  platform::RegistryValue value;
  if (Query(ctx, root, key, name, value) != platform::kErrorSuccess) return false;
  type = value.type;
  return true;
}

bool RegKeyExists(RunContext& ctx, platform::RootKey root, const std::string& key) {
  std::unique_ptr<platform::RegistryKey> handle;
  return ctx.seams.registry->OpenKey(root, key, platform::kKeyRead | ctx.RegistryViewFlag,
                                     handle) == platform::kErrorSuccess;
}

}  // namespace qex
