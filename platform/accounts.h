#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

// Flags of a user account (USER_INFO_2's usri2_flags).
inline constexpr uint32_t kUserFlagScript = 0x1;
inline constexpr uint32_t kUserFlagAccountDisabled = 0x2;
inline constexpr uint32_t kUserFlagPasswordCannotChange = 0x40;
inline constexpr uint32_t kUserFlagPasswordNeverExpires = 0x10000;
// USER_PRIV_USER and TIMEQ_FOREVER.
inline constexpr uint32_t kUserPrivilegeUser = 1;
inline constexpr uint32_t kAccountNeverExpires = 0xFFFFFFFF;

// Network management status codes the engine tells apart.
inline constexpr uint32_t kNerrGroupNotFound = 2220;
inline constexpr uint32_t kNerrUserNotFound = 2221;
inline constexpr uint32_t kNerrGroupExists = 2223;
inline constexpr uint32_t kNerrUserExists = 2224;
inline constexpr uint32_t kErrorNoneMapped = 1332;
inline constexpr uint32_t kErrorMemberInAlias = 1378;

// A system library or one of its functions that the process cannot bind; the message names it.
class MissingSystemFunction : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A user account as the level-2 record names it (the fields the setup fills or reads back).
// Texts are ANSI; the system gets them as wide texts.
struct UserAccount {
  std::string name;
  std::string full_name;
  std::string comment;
  uint32_t privilege = kUserPrivilegeUser;
  uint32_t flags = kUserFlagScript;
  uint32_t account_expires = kAccountNeverExpires;
};

// Local users and groups of a computer (empty server: this one) through netapi32, and accounts
// and their SIDs through advapi32. SIDs are passed as their text ("S-1-5-32-544"). Every call
// that gives a status gives 0 when it worked, else the network or system status; a library or a
// function the system lacks throws MissingSystemFunction.
class Accounts {
 public:
  virtual ~Accounts() = default;

  // NetUserAdd at level 2 with `password`; the caller wipes its copy.
  virtual uint32_t AddUser(const std::string& server, const UserAccount& user,
                           const std::string& password) = 0;
  // NetUserGetInfo at level 2; nullopt when there is no such user or the call fails.
  virtual std::optional<UserAccount> FindUser(const std::string& server,
                                              const std::string& name) = 0;
  virtual uint32_t DeleteUser(const std::string& server, const std::string& name) = 0;
  // NetLocalGroupAdd at level 1.
  virtual uint32_t AddGroup(const std::string& server, const std::string& name,
                            const std::string& comment) = 0;
  virtual uint32_t DeleteGroup(const std::string& server, const std::string& name) = 0;
  // NetLocalGroupAddMembers at level 0 with the one member given by its SID.
  virtual uint32_t AddGroupMember(const std::string& server, const std::string& group,
                                  const std::string& member_sid) = 0;
  // LookupAccountNameW: the account's SID text in `sid`.
  virtual uint32_t AccountSid(const std::string& server, const std::string& account,
                              std::string& sid) = 0;
  // LookupAccountSidW on this computer: the account's name without its domain; nullopt when the
  // SID text is malformed or names no account, and when the system cannot convert SID texts.
  virtual std::optional<std::string> AccountName(const std::string& sid) = 0;
  // The SID text of the user the process runs as; empty when it cannot be read.
  virtual std::string ProcessUserSid() = 0;
};

}  // namespace platform
