/*
 * Declares the Windows implementation of the account interface, whose methods share one set of
 * lazily bound system libraries and keep no account data between calls.
 */
#pragma once

#include "platform/accounts.h"
#include "platform/win32/account_libraries.h"

namespace platform {

// netapi32.dll and the account functions of advapi32.dll are bound by name on their first call.
class Win32Accounts : public Accounts {
 public:
  uint32_t AddUser(const std::string& server, const UserAccount& user,
                   const std::string& password) override;
  std::optional<UserAccount> FindUser(const std::string& server, const std::string& name) override;
  uint32_t DeleteUser(const std::string& server, const std::string& name) override;
  uint32_t AddGroup(const std::string& server, const std::string& name,
                    const std::string& comment) override;
  uint32_t DeleteGroup(const std::string& server, const std::string& name) override;
  uint32_t AddGroupMember(const std::string& server, const std::string& group,
                          const std::string& member_sid) override;
  // Returns 0 and fills sid, or returns an error code and leaves sid as it was.
  uint32_t AccountSid(const std::string& server, const std::string& account,
                      std::string& sid) override;
  // The name comes without its domain, and is empty for malformed or unknown SIDs.
  std::optional<std::string> AccountName(const std::string& sid) override;
  std::string ProcessUserSid() override;

 private:
  // Also supplies the conversion between SIDs and their text.
  AccountLibraries libraries_;
};

}  // namespace platform
