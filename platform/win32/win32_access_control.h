#pragma once

#include "platform/access_control.h"
#include "platform/win32/account_libraries.h"

namespace platform {

// Shares through netapi32.dll and access lists through advapi32's named-security functions, each
// bound by name on its first call.
class Win32AccessControl : public AccessControl {
 public:
  uint32_t AddShare(const std::string& computer, const ShareDefinition& share) override;
  uint32_t FindShare(const std::string& computer, const std::string& name) override;
  uint32_t DeleteShare(const std::string& computer, const std::string& name) override;
  uint32_t ReadAccessList(SecuredObjectKind kind, const std::string& name,
                          std::optional<AccessList>& list) override;
  uint32_t WriteAccessList(SecuredObjectKind kind, const std::string& name,
                           const std::optional<AccessList>& list) override;

 private:
  AccountLibraries libraries_;
};

}  // namespace platform
