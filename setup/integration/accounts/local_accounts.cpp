/*
 * Creates and deletes local users and groups through the Accounts seam and resolves names to SIDs
 * and back. CreateLocalUser adds the account first and then, for each group, finds the local name
 * and calls AddLocalGroupMember, which resolves the account to its SID. Status codes are passed up
 * as the seam returns them, except that an account without a SID counts as 0 when it is added to a
 * group.
 */
#include "setup/integration/accounts/local_accounts.h"

#include "platform/accounts.h"

namespace qex {

namespace {

// Starts from the script flag and adds one bit per Boolean; with all three set the result is
// 0x10043.
uint32_t UserFlags(const NewLocalUser& user) {
  uint32_t flags = platform::kUserFlagScript;
  if (user.cannot_change_password) flags |= platform::kUserFlagPasswordCannotChange;
  if (user.password_never_expires) flags |= platform::kUserFlagPasswordNeverExpires;
  if (user.disabled) flags |= platform::kUserFlagAccountDisabled;
  return flags;
}

// The group as the system names it: a built-in group under its local name.
std::string LocalGroupName(const platform::Platform& seams, const std::string& group) {
  // Goes from English name to SID to local name: "administrators" gives S-1-5-32-544, which a
  // German system names "Administratoren". A group that is not built in, or whose SID has no
  // account name, keeps the name it was given.
  const std::string sid = GetBuiltinGroupSid(*seams.locale, group);
  std::string local_name;
  if (!sid.empty() && SidToAccountName(*seams.accounts, sid, local_name)) return local_name;
  return group;
}

}  // namespace

std::string ComputerText(const std::string& server) {
  return server.empty() ? "this computer" : server;
}

uint32_t CreateLocalUser(const platform::Platform& seams, DebugLog& log, const NewLocalUser& user,
                         const platform::SecretText& password) {
  platform::UserAccount account;
  account.name = user.name;
  account.full_name = user.full_name;
  account.comment = user.comment;
  account.flags = UserFlags(user);
  const uint32_t status = seams.accounts->AddUser(user.server, account, password.Reveal());
  if (status != 0) {
    log.Write("CreateLocalUser: the user " + user.name + " on " + ComputerText(user.server) +
              " was not created (status " + std::to_string(status) + "); it is put in no group");
    // Leaving before the loop keeps the setup's groups away from an older account of the same
    // name.
    return status;
  }
  for (const std::string& group : user.groups) {
    const std::string local_group = LocalGroupName(seams, group);
    const uint32_t member_status =
        AddLocalGroupMember(*seams.accounts, log, user.server, user.name, local_group);
    // A group that fails is logged and the loop goes on with the next one; the function still
    // returns 0, because status holds the result of creating the user.
    if (member_status != 0) {
      log.Write("CreateLocalUser: the user " + user.name + " was not put in the group " +
                local_group + " (status " + std::to_string(member_status) + ")");
    }
  }
  return status;
}

uint32_t CreateLocalGroup(platform::Accounts& accounts, const std::string& server,
                          const std::string& name, const std::string& comment) {
  return accounts.AddGroup(server, name, comment);
}

uint32_t DeleteLocalGroup(platform::Accounts& accounts, const std::string& server,
                          const std::string& name) {
  return accounts.DeleteGroup(server, name);
}

uint32_t DeleteLocalUser(platform::Accounts& accounts, const std::string& server,
                         const std::string& name) {
  return accounts.DeleteUser(server, name);
}

uint32_t AddLocalGroupMember(platform::Accounts& accounts, DebugLog& log, const std::string& server,
                             const std::string& account, const std::string& group) {
  if (account.empty() || group.empty()) return 0;
  std::string sid;
  if (const uint32_t status = GetAccountSid(accounts, server, account, sid); status != 0) {
    log.Write("AddLocalGroupMember: the account " + account + " was not found on " +
              ComputerText(server) + " (status " + std::to_string(status) +
              "); it is not put in the group " + group);
    // Returning 0 also keeps CreateLocalUser from logging the same failure a second time.
    return 0;
  }
  return accounts.AddGroupMember(server, group, sid);
}

std::string GetBuiltinGroupSid(platform::Locale& locale, std::string_view name) {
  // Both sides are changed to upper case by the same locale before an exact comparison, so case is
  // ignored but a trailing blank is not.
  const std::string wanted = locale.ChangeCase(name, true);
  for (const BuiltinGroup& group : kBuiltinGroups) {
    if (locale.ChangeCase(group.name, true) == wanted) return group.sid;
  }
  return {};
}

bool SidToAccountName(platform::Accounts& accounts, const std::string& sid_text,
                      std::string& name) {
  std::optional<std::string> found = accounts.AccountName(sid_text);
  if (!found) return false;
  // Assigned only after a successful lookup, so the caller's text survives a false result.
  name = *found;
  return true;
}

uint32_t GetAccountSid(platform::Accounts& accounts, const std::string& server,
                       const std::string& account, std::string& sid) {
  return accounts.AccountSid(server, account, sid);
}

}  // namespace qex
