/*
 * Splits a registry path at its last backslash and deletes the last part through its parent key.
 */
#include "setup/system/delete_registry_key64.h"

#include <memory>

namespace qex {

bool DeleteRegistryKey64(platform::Registry& registry, platform::RootKey root,
                         const std::string& path) {
  const size_t separator = path.rfind('\\');
  if (separator == std::string::npos) return false;
  std::unique_ptr<platform::RegistryKey> parent;
  if (registry.OpenKey(root, path.substr(0, separator),
                       platform::kKeyWrite | platform::kKeyWow64_64Key,
                       parent) != platform::kErrorSuccess) {
    return false;
  }
  // The 64-bit flag goes to the delete as well as to the open, so both work in the same view.
  return parent->DeleteSubKey(path.substr(separator + 1), platform::kKeyWow64_64Key) ==
         platform::kErrorSuccess;
}

}  // namespace qex
