#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Kinds of objects that carry an access list, as the named-security functions tell them apart.
enum class SecuredObjectKind { kFile, kShare, kRegistryKey, kService, kPrinter };

// Entry types and inheritance flags of an access list.
inline constexpr uint8_t kAccessAllowedEntry = 0;
inline constexpr uint8_t kAccessDeniedEntry = 1;
inline constexpr uint8_t kObjectInherit = 0x1;
inline constexpr uint8_t kContainerInherit = 0x2;
inline constexpr uint8_t kInheritOnly = 0x8;
inline constexpr uint8_t kInheritedEntry = 0x10;

// One entry of an access list. Entries of the allowed and denied kinds are held by their parts;
// any other kind (object or callback entries) keeps its bytes in `other`, so that a list read and
// written back loses nothing.
struct AccessEntry {
  uint8_t type = kAccessAllowedEntry;
  uint8_t flags = 0;
  uint32_t mask = 0;
  std::string sid;
  std::string other;

  bool operator==(const AccessEntry&) const = default;
};

// An entry that allows the account `mask`, with the inheritance flags.
inline AccessEntry AllowedEntry(const std::string& sid, uint32_t mask, uint8_t flags) {
  AccessEntry entry;
  entry.flags = flags;
  entry.mask = mask;
  entry.sid = sid;
  return entry;
}

// A discretionary access list (revision 2).
struct AccessList {
  std::vector<AccessEntry> entries;

  bool operator==(const AccessList&) const = default;
};

// A file share as NetShareAdd takes it at level 2.
struct ShareDefinition {
  std::string name;
  std::string path;
  std::string remark;
};

// Shares of a computer (empty: this one) and the access lists of named objects. Each call gives 0
// when it worked, else the system or network status; a library or function the system lacks
// throws MissingSystemFunction (platform/accounts.h).
class AccessControl {
 public:
  virtual ~AccessControl() = default;

  // NetShareAdd at level 2: a disk share with every access flag and no limit on users.
  virtual uint32_t AddShare(const std::string& computer, const ShareDefinition& share) = 0;
  // NetShareGetInfo: 0 when the share exists.
  virtual uint32_t FindShare(const std::string& computer, const std::string& name) = 0;
  virtual uint32_t DeleteShare(const std::string& computer, const std::string& name) = 0;

  // The object's access list (GetNamedSecurityInfoW); nullopt in `list` when it has none, which
  // restricts nobody. A registry key is named "MACHINE\...", "CURRENT_USER\...", "USERS\..." or
  // "CLASSES_ROOT\...".
  virtual uint32_t ReadAccessList(SecuredObjectKind kind, const std::string& name,
                                  std::optional<AccessList>& list) = 0;
  // Stores the access list in the object (SetNamedSecurityInfoW); nullopt leaves it without one.
  virtual uint32_t WriteAccessList(SecuredObjectKind kind, const std::string& name,
                                   const std::optional<AccessList>& list) = 0;
};

}  // namespace platform
