#pragma once

#include <string>

#include "platform/registry.h"

namespace qex {

// Deletes the key at Path (below Root) in the 64-bit view: the key's parent is opened for writing
// and the key, which must have no subkeys, deleted from it. False for a path without "\" (nothing
// is touched) and when opening or deleting fails.
bool DeleteRegistryKey64(platform::Registry& registry, platform::RootKey root,
                         const std::string& path);

}  // namespace qex
