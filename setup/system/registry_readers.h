#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace qex {

// Registry readers and tests. Keys open with KEY_READ plus `view_flag`, the run's registry view
// flag (`RunContext::Views.RegistryViewFlag`, see setup/system/registry_view.h). Readers return
// false with the failing call's Windows error in `error` (0 on success); a value of another type
// than asked gives false with error 0. Nothing is raised. An empty name is the default value.

// The value's bytes when its stored type is `type`.
bool RegReadValue(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                  const std::string& key, const std::string& name, uint32_t& error,
                  std::string& data, uint32_t type);
// A value of exactly that type, less its terminating zero (data stored without one is kept
// whole). A multi-string keeps the zero bytes between (and after) its strings.
bool RegReadString(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                   const std::string& key, const std::string& name, uint32_t& error,
                   std::string& text);
bool RegReadExpandString(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                         const std::string& key, const std::string& name, uint32_t& error,
                         std::string& text);
bool RegReadMultiString(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                        const std::string& key, const std::string& name, uint32_t& error,
                        std::string& text);
// A REG_DWORD value of four bytes; other sizes fail with ERROR_INVALID_DATA.
bool RegReadDWord(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                  const std::string& key, const std::string& name, uint32_t& error,
                  uint32_t& value);

// The value addressed as one path: the key before the last backslash, the value name after it
// (false without a backslash). A value name holding backslashes cannot be addressed so: read it
// with RegReadMultiString or RegReadValue instead.
bool RegReadMultiStringPath(platform::Registry& registry, uint32_t view_flag,
                            platform::RootKey root, const std::string& path, std::string& text);
bool RegReadBinaryPath(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                       const std::string& path, std::string& bytes);

bool RegKeyHasDefaultValue(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                           const std::string& key);
bool RegValueExists(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                    const std::string& key, const std::string& name);
bool RegGetValueType(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                     const std::string& key, const std::string& name, uint32_t& type);
bool RegKeyExists(platform::Registry& registry, uint32_t view_flag, platform::RootKey root,
                  const std::string& key);

}  // namespace qex
