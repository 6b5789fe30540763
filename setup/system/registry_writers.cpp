/*
 * Writes typed values to the registry through one shared routine that creates the key and then
 * sets the value. The typed writers only turn their argument into the stored bytes, terminators
 * included, and pick the type code. The view flag comes from the caller on each call, so no state
 * is kept here.
 */
#include "setup/system/registry_writers.h"

#include <memory>

#include "setup/system/registry_data.h"

namespace qex {

bool RegWriteValue(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                   const std::string& key, const std::string& name, uint32_t& error,
                   std::string_view data, uint32_t type) {
  std::unique_ptr<platform::RegistryKey> handle;
  error = registry.CreateKey(root, key, platform::kKeyWrite | view_flag, handle);
  // The handle is used only after a successful create; otherwise the create error stays in `error`
  // and no value is set.
  if (error == platform::kErrorSuccess) error = handle->SetValue(name, type, data);
  return error == platform::kErrorSuccess;
}

bool RegWriteString(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                    const std::string& key, const std::string& name, uint32_t& error,
                    const std::string& text) {
  // The temporary text lives until the call returns, so the `string_view` parameter stays valid.
  // The terminator counts in the size: "abc" is stored as 4 bytes.
  return RegWriteValue(registry, view_flag, root, key, name, error, text + '\0', platform::kRegSz);
}

bool RegWriteExpandString(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                          const std::string& key, const std::string& name, uint32_t& error,
                          const std::string& text) {
  return RegWriteValue(registry, view_flag, root, key, name, error, text + '\0',
                       platform::kRegExpandSz);
}

bool RegWriteMultiString(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                         const std::string& key, const std::string& name, uint32_t& error,
                         const std::string& text) {
  // One zero ends the last string and the other ends the list, so "A\0B" becomes the 5 bytes A, 0,
  // B, 0, 0.
  return RegWriteValue(registry, view_flag, root, key, name, error, text + std::string(2, '\0'),
                       platform::kRegMultiSz);
}

bool RegWriteDWord(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                   const std::string& key, const std::string& name, uint32_t& error,
                   uint32_t value) {
  return RegWriteValue(registry, view_flag, root, key, name, error, DwordData(value),
                       platform::kRegDword);
}

bool RegWriteBinary(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                    const std::string& key, const std::string& name, uint32_t& error,
                    std::string_view bytes) {
  return RegWriteValue(registry, view_flag, root, key, name, error, bytes, platform::kRegBinary);
}

}  // namespace qex
