#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/access_control.h"
#include "platform/accounts.h"

namespace platform {

// Shares and secured objects in memory. A share or an object the fake does not hold is not found;
// a computer other than this one refuses shares with `remote_share_error`.
class FakeAccessControl : public AccessControl {
 public:
  uint32_t AddShare(const std::string& computer, const ShareDefinition& share) override;
  uint32_t FindShare(const std::string& computer, const std::string& name) override;
  uint32_t DeleteShare(const std::string& computer, const std::string& name) override;
  uint32_t ReadAccessList(SecuredObjectKind kind, const std::string& name,
                          std::optional<AccessList>& list) override;
  uint32_t WriteAccessList(SecuredObjectKind kind, const std::string& name,
                           const std::optional<AccessList>& list) override;

  struct Write {
    SecuredObjectKind kind;
    std::string name;
    std::optional<AccessList> list;
  };

  // Shares by computer and upper-cased name.
  std::map<std::pair<std::string, std::string>, ShareDefinition> shares;
  // The objects that exist, by kind and name, with their access lists.
  std::map<std::pair<SecuredObjectKind, std::string>, std::optional<AccessList>> objects;
  // Every write in order.
  std::vector<Write> writes;
  // The status share calls answer instead of working (0: they work).
  uint32_t share_error = 0;
  uint32_t remote_share_error = 53;
  // A library or function the system lacks: every call throws MissingSystemFunction with it.
  std::string missing;

 private:
  void Call() const;
};

}  // namespace platform
