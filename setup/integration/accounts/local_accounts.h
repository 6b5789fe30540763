#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/secret_text.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

// A built-in group of the local computer: its English name and its well-known SID.
struct BuiltinGroup {
  const char* name;
  const char* sid;
};
inline constexpr BuiltinGroup kBuiltinGroups[] = {
    {"Administrators", "S-1-5-32-544"},
    {"Backup Operators", "S-1-5-32-551"},
    {"Cryptographic Operators", "S-1-5-32-569"},
    {"Distributed COM Users", "S-1-5-32-562"},
    {"Event Log Readers", "S-1-5-32-573"},
    {"Guests", "S-1-5-32-546"},
    {"Network Configuration Operators", "S-1-5-32-556"},
    {"Performance Log Users", "S-1-5-32-559"},
    {"Performance Monitor Users", "S-1-5-32-558"},
    {"Power Users", "S-1-5-32-547"},
    {"Remote Desktop Users", "S-1-5-32-555"},
    {"Replicator", "S-1-5-32-552"},
    {"Users", "S-1-5-32-545"},
};

// A local user account to create. Server empty means this computer.
struct NewLocalUser {
  std::string server;
  std::string name;
  std::string full_name;
  std::string comment;
  bool cannot_change_password = false;
  bool password_never_expires = false;
  bool disabled = false;
  // Groups to put the user in, in order; built-in groups may be named in English.
  std::vector<std::string> groups;
};

// Local users and groups through the Accounts seam. Results are the network status codes (0:
// success); a library or function the system lacks throws platform::MissingSystemFunction.

// Creates the user (level-2 record, privilege "user", never expiring, flags "script" plus one
// per Boolean), then puts it in each group of the list, a built-in group under the name the
// installed system gives it. A user that could not be created is put in no group (a user of
// that name that existed before keeps its groups); that failure and every group that could not
// take the user are written to the debug log. The password goes to the system only.
uint32_t CreateLocalUser(const platform::Platform& seams, DebugLog& log, const NewLocalUser& user,
                         const platform::SecretText& password);
uint32_t CreateLocalGroup(platform::Accounts& accounts, const std::string& server,
                          const std::string& name, const std::string& comment);
uint32_t DeleteLocalGroup(platform::Accounts& accounts, const std::string& server,
                          const std::string& name);
uint32_t DeleteLocalUser(platform::Accounts& accounts, const std::string& server,
                         const std::string& name);

// Puts the account into the group, naming it by its SID. 0 without doing anything when either
// name is empty or the account's SID cannot be found (written to the debug log).
uint32_t AddLocalGroupMember(platform::Accounts& accounts, DebugLog& log, const std::string& server,
                             const std::string& account, const std::string& group);

// The SID text of an English built-in group name (compared ignoring case in the user's locale);
// empty for any other name.
std::string GetBuiltinGroupSid(platform::Locale& locale, std::string_view name);

// The name of the account a SID text names, without its domain; false when the text is no SID,
// names no account or the system cannot convert SID texts.
bool SidToAccountName(platform::Accounts& accounts, const std::string& sid_text, std::string& name);

// The SID text of an account on a computer: 0 and the SID, or the lookup's error code.
uint32_t GetAccountSid(platform::Accounts& accounts, const std::string& server,
                       const std::string& account, std::string& sid);

// "this computer" or the server's name, as the debug log names where a change was asked.
std::string ComputerText(const std::string& server);

}  // namespace qex
