#pragma once

#include "platform/registry.h"

namespace platform {

// The Windows registry through the ANSI calls of advapi32. Deleting a key in a chosen view needs
// RegDeleteKeyExA, bound at run time; where advapi32 lacks it, RegDeleteKeyA deletes the key in
// the process's own view.
class Win32Registry : public Registry {
 public:
  uint32_t OpenKey(RootKey root, const std::string& path, uint32_t access,
                   std::unique_ptr<RegistryKey>& key) override;
  uint32_t CreateKey(RootKey root, const std::string& path, uint32_t access,
                     std::unique_ptr<RegistryKey>& key) override;
  uint32_t DeleteKey(RootKey root, const std::string& path, uint32_t view) override;
};

}  // namespace platform
