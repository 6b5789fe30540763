#pragma once

#include <string>

#include "platform/accounts.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

// The accounts an access entry may be for.
enum class Trustee { kEveryone, kCurrentUser, kAuthenticatedUsers, kNamedAccount };

inline constexpr char kEveryoneSid[] = "S-1-1-0";
inline constexpr char kAuthenticatedUsersSid[] = "S-1-5-11";

// The SID text of the account: the well-known ones, the user the process runs as, or an account
// of this computer or domain given by name or by SID text ("S-1-..."). Empty when the account
// cannot be found, which goes to the debug log.
std::string TrusteeSid(platform::Accounts& accounts, DebugLog& log, Trustee trustee,
                       const std::string& account);

}  // namespace qex
