#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace qex {

// Removal and enumeration in the registry view chosen by the registry view flag. Removals return
// false with the failing call's Windows error in `error` (0 on success); nothing is raised.

// Deletes the value from the key opened with KEY_WRITE.
bool RegRemoveValue(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                    const std::string& key, const std::string& name, uint32_t& error);
// Deletes the key; a key that has subkeys stays (and gives false).
bool RegRemoveKey(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                  const std::string& key, uint32_t& error);
// Deletes the key with every subkey below it. An empty path (the root itself) is refused with
// ERROR_INVALID_DATA, and so is a tree deeper than the registry allows.
bool RegRemoveKeyTree(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                      const std::string& key, uint32_t& error);

// The names of the key's values or subkeys in enumeration order, joined by CR LF. Enumeration
// stops at the first name that cannot be read (one of 1,024 characters or more ends it). True
// when the key opened.
bool RegGetValueNames(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                      const std::string& key, std::string& text);
bool RegGetKeyNames(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                    const std::string& key, std::string& text);

}  // namespace qex
