#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry.h"

namespace qex {

// Registry writers. Each creates the key with every missing parent (KEY_WRITE plus the registry
// view flag) and sets the value. False with the failing call's Windows error in `error` (0 on
// success); nothing is raised.

bool RegWriteValue(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                   const std::string& key, const std::string& name, uint32_t& error,
                   std::string_view data, uint32_t type);
// REG_SZ / REG_EXPAND_SZ: the text and one zero byte.
bool RegWriteString(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                    const std::string& key, const std::string& name, uint32_t& error,
                    const std::string& text);
bool RegWriteExpandString(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                          const std::string& key, const std::string& name, uint32_t& error,
                          const std::string& text);
// REG_MULTI_SZ: the text (strings separated by zero bytes) and two zero bytes.
bool RegWriteMultiString(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                         const std::string& key, const std::string& name, uint32_t& error,
                         const std::string& text);
bool RegWriteDWord(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                   const std::string& key, const std::string& name, uint32_t& error,
                   uint32_t value);
bool RegWriteBinary(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                    const std::string& key, const std::string& name, uint32_t& error,
                    std::string_view bytes);

}  // namespace qex
