/*
 * Reads registry values by type and answers whether keys and values exist. Value access runs
 * through one query that opens the key and fetches the value; the typed readers add a type check
 * and then trim or decode the bytes. Outputs are written only on success, so a caller's default
 * survives a failed read. The path readers split their argument first and then use the same route.
 */
#include "setup/system/registry_readers.h"

#include <memory>
#include <optional>
#include <utility>

#include "setup/system/registry_data.h"

namespace qex {
namespace {

// The stored value, or the Windows error of opening the key or reading the value.
uint32_t Query(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
               const std::string& key, const std::string& name, platform::RegistryValue& value) {
  // Owns the opened key and releases it on return, on failure as well.
  std::unique_ptr<platform::RegistryKey> handle;
  uint32_t error = registry.OpenKey(root, key, platform::kKeyRead | view_flag, handle);
  if (error == platform::kErrorSuccess) error = handle->QueryValue(name, value);
  return error;
}

// Common body of the three text readers, which differ only in the type they ask for. The bytes go
// to a local first, so `text` keeps its content when the read fails.
bool ReadText(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
              const std::string& key, const std::string& name, uint32_t& error, std::string& text,
              uint32_t type) {
  std::string data;
  if (!RegReadValue(registry, view_flag, root, key, name, error, data, type)) return false;
  text = WithoutTerminatingNul(data);
  return true;
}

// Splits a value path at its last backslash.
bool SplitValuePath(const std::string& path, std::string& key, std::string& name) {
  // "Software\Vendor\multi" gives the key "Software\Vendor" and the name "multi". A path ending in
  // a backslash gives an empty name, which addresses the default value.
  const size_t separator = path.rfind('\\');
  if (separator == std::string::npos) return false;
  key = path.substr(0, separator);
  name = path.substr(separator + 1);
  return true;
}

}  // namespace

bool RegReadValue(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                  const std::string& key, const std::string& name, uint32_t& error,
                  std::string& data, uint32_t type) {
  platform::RegistryValue value;
  error = Query(registry, view_flag, root, key, name, value);
  // On a type mismatch `error` is already 0 from the successful query; this is how a caller tells
  // a wrong type from a failed call.
  if (error != platform::kErrorSuccess || value.type != type) return false;
  data = std::move(value.data);
  return true;
}

bool RegReadString(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                   const std::string& key, const std::string& name, uint32_t& error,
                   std::string& text) {
  return ReadText(registry, view_flag, root, key, name, error, text, platform::kRegSz);
}

bool RegReadExpandString(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                         const std::string& key, const std::string& name, uint32_t& error,
                         std::string& text) {
  // The text comes back as stored, with its variables not replaced: "%X%" stays "%X%".
  return ReadText(registry, view_flag, root, key, name, error, text, platform::kRegExpandSz);
}

bool RegReadMultiString(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                        const std::string& key, const std::string& name, uint32_t& error,
                        std::string& text) {
  // Only the last zero is cut: "A\0B\0\0" becomes "A\0B\0", the form that MultiStringItems takes.
  return ReadText(registry, view_flag, root, key, name, error, text, platform::kRegMultiSz);
}

bool RegReadDWord(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                  const std::string& key, const std::string& name, uint32_t& error,
                  uint32_t& value) {
  std::string data;
  if (!RegReadValue(registry, view_flag, root, key, name, error, data, platform::kRegDword))
    return false;
  const std::optional<uint32_t> number = DwordFromData(data);
  if (!number) {
    // The query succeeded and left `error` at 0, so without this line a wrong size would look like
    // a wrong type.
    error = platform::kErrorInvalidData;
    return false;
  }
  value = *number;
  return true;
}

bool RegReadMultiStringPath(platform::Registry& registry, uint32_t view_flag,
                            platform::RootKey root, const std::string& path, std::string& text) {
  std::string key;
  std::string name;
  // Stays local: callers of the path forms learn only that the read failed, not why.
  uint32_t error = 0;
  return SplitValuePath(path, key, name) &&
         RegReadMultiString(registry, view_flag, root, key, name, error, text);
}

bool RegReadBinaryPath(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                       const std::string& path, std::string& bytes) {
  std::string key;
  std::string name;
  uint32_t error = 0;
  // The split must come first, as it fills `key` and `name`; without a backslash the registry is
  // not touched.
  return SplitValuePath(path, key, name) &&
         RegReadValue(registry, view_flag, root, key, name, error, bytes, platform::kRegBinary);
}

bool RegKeyHasDefaultValue(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                           const std::string& key) {
  // The empty name stands for the default value, which counts as present even when its text is
  // empty.
  return RegValueExists(registry, view_flag, root, key, "");
}

bool RegValueExists(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                    const std::string& key, const std::string& name) {
  platform::RegistryValue value;
  // Any error counts as absent, including a key or value that exists but cannot be read.
  return Query(registry, view_flag, root, key, name, value) == platform::kErrorSuccess;
}

bool RegGetValueType(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                     const std::string& key, const std::string& name, uint32_t& type) {
  platform::RegistryValue value;
  // `type` is left as it was when the query fails. Types that have no reader here are reported
  // too.
  if (Query(registry, view_flag, root, key, name, value) != platform::kErrorSuccess) return false;
  type = value.type;
  return true;
}

bool RegKeyExists(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                  const std::string& key) {
  std::unique_ptr<platform::RegistryKey> handle;
  // Tests whether the key opens for reading, so a key that denies read access is reported as
  // missing.
  return registry.OpenKey(root, key, platform::kKeyRead | view_flag, handle) ==
         platform::kErrorSuccess;
}

}  // namespace qex
